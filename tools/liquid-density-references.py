#!/usr/bin/python3
# liquid-density-references.py - writes LiquidDensities.csv into
# tests/properties/helmholtz/fluids/data: the liquid density of each
# fluid's equation of state at given T and p, from just above the
# saturation pressure into the compressed liquid. The equations are those
# of the outside fluid files (shared/data/coolprop-fluids), evaluated with
# python3-mpmath at 40 digits by the evaluator of
# tools/nitrogen-family-references.py: p = rho R T (1 + delta phir_delta)
# with phir_delta by mpmath.diff, the liquid root bracketed from the dense
# side and refined by the Illinois method. Each state is checked to be the
# stable liquid: its Gibbs energy is below that of the vapour root at the
# same T and p, when there is one. Water is also checked against
# python3-iapws (IAPWS-95) to 1e-9.
# Run once by hand; the tests read only the CSV file.
# Usage: tools/liquid-density-references.py SHARED_DATA_DIR OUT_DIR
import importlib.util
import json
import os
import sys

import mpmath
from mpmath import mp, mpf

mp.dps = 40

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "nitrogen_family", os.path.join(HERE, "nitrogen-family-references.py"))
nitrogen_family = importlib.util.module_from_spec(spec)
spec.loader.exec_module(nitrogen_family)

# substance name, fluid file, equation, the constants our fluid class
# prints for the equation (T_c K, critical density as v_c m3/kg or rho_c
# mol/dm3, R J/mol-K, M kg/kmol; the files give some of them to other
# digits), and states (T K, p kPa). The first states of a fluid lie just
# above its saturation pressure.
FLUIDS = [
    ("Steam_IAPWS", "Water", "Wagner-JPCRD-2002",
     dict(Tc="647.096", v_c=1 / mpf(322), R="8.314371357587", M="18.015268"),
     [(553.612, 6465.0), (553.612, 6500.0), (553.612, 6550.0),
      (553.612, 20000.0), (300.0, 100.0), (300.0, 50000.0),
      (460.128, 1175.41)]),
    ("Oxygen", "Oxygen", "Schmidt-FPE-1985,Stewart-JPCRD-1991",
     dict(Tc="154.581", v_c="0.0022928228225749", R="8.31434", M="31.9988"),
     [(90.0, 100.0), (90.0, 200.0), (90.0, 300.0), (90.0, 10000.0),
      (140.0, 3000.0)]),
    ("Ammonia", "Ammonia", "TillnerRoth-DKV-1993",
     dict(Tc="405.4", v_c=1 / mpf(225), R="8.3144", M="17.03"),
     [(196.0, 6.53), (196.0, 1000.0), (300.0, 1100.0), (300.0, 20000.0)]),
    ("CarbonDioxide", "CarbonDioxide", "Span-JPCRD-1996",
     dict(Tc="304.128", v_c="0.0021385799828914", R="8.3144", M="44.01"),
     [(217.1, 530.0), (217.1, 1000.0), (217.1, 50000.0), (280.0, 4200.0)]),
    ("n-Octane", "n-Octane", "Span-IJT-2003B",
     dict(Tc="569.32", v_c="0.004261275", R="8.31451", M="114.231"),
     [(216.9, 0.01), (216.9, 100.0), (400.0, 110.0), (400.0, 10000.0)]),
    ("Air_ha", "Air", "Lemmon-JPCRD-2000",
     dict(Tc="132.6312", rho_c="10.4477", R="8.31451", M="28.9586"),
     [(70.0, 100.0), (70.0, 1000.0), (120.0, 3000.0)]),
    ("R507A", "R507A", "Lemmon-IJT-2003",
     dict(Tc="343.765", rho_c="4.964", R="8.314472", M="98.8592"),
     [(220.0, 100.0), (220.0, 1000.0), (300.0, 1500.0), (300.0, 10000.0)]),
]


def equation(data_dir, name, key):
    path = os.path.join(data_dir, "coolprop-fluids", name + ".json")
    for eos in json.load(open(path))["EOS"]:
        if eos["BibTeX_EOS"] == key:
            return eos
    raise SystemExit("no equation %s in %s" % (key, path))


class Fluid:
    """The file's reduced equation with our class's constants."""

    def __init__(self, eos, ours):
        self.eos = nitrogen_family.Eos(eos, mpmath)
        self.M = mpf(ours["M"]) / 1000  # kg/mol
        self.R = mpf(ours["R"])  # J/mol-K
        self.Tc = mpf(ours["Tc"])
        if "v_c" in ours:
            self.rhoc = 1 / (mpf(ours["v_c"]) * self.M)  # mol/m3
        else:
            self.rhoc = mpf(ours["rho_c"]) * 1000

    def phir_delta(self, tau, delta):
        return mpmath.diff(lambda d: self.eos.phir(tau, d), delta)

    def pressure(self, T, rho):
        """p [kPa] at T K, rho mol/m3."""
        tau, delta = self.Tc / T, rho / self.rhoc
        return rho * self.R * T * (1 + delta * self.phir_delta(tau, delta)) / 1000

    def gibbs(self, T, rho, p):
        """g/RT less its ideal-gas part at T, which both phases share."""
        tau, delta = self.Tc / T, rho / self.rhoc
        return (mpmath.log(delta) + self.eos.phir(tau, delta) +
                p * 1000 / (rho * self.R * T))

    def root(self, T, p, lo, hi):
        return mpmath.findroot(lambda r: self.pressure(T, r) - p, (lo, hi),
                               solver="illinois", tol=mpf(10) ** -30)

    def liquid(self, T, p):
        """The densest root, walking down from 4.5 rhoc to the first
        density above p and on to the root; and the vapour
        root walking up from half the ideal-gas density, if any."""
        step = self.rhoc / 100
        hi = 4.5 * self.rhoc
        # Far beyond the liquid some equations turn back to low pressures.
        while self.pressure(T, hi) < p:
            hi -= step
        while self.pressure(T, hi - step) - p > 0:
            hi -= step
            if hi < self.rhoc / 2:
                raise SystemExit("no liquid root at %s K, %s kPa" % (T, p))
        rho_l = self.root(T, p, hi - step, hi)
        # The vapour branch ends where p stops rising (its spinodal),
        # below the critical density.
        lo = p * 1000 / (self.R * T) / 2
        p_lo = self.pressure(T, lo)
        while lo < self.rhoc:
            nxt = lo * mpf("1.05")
            p_next = self.pressure(T, nxt)
            if p_next < p_lo:
                return rho_l, None
            if p_next > p:
                return rho_l, self.root(T, p, lo, nxt)
            lo, p_lo = nxt, p_next
        return rho_l, None


def water_check(T, p, rho):
    try:
        import iapws
    except ImportError:
        raise SystemExit("python3-iapws is needed for the water check")
    other = iapws.IAPWS95(T=T, P=p / 1000.0).rho
    if abs(other / rho - 1) > 1e-9:
        raise SystemExit("iapws disagrees at %s K, %s kPa: %r vs %r" %
                         (T, p, other, rho))


def rows(data_dir):
    out = []
    for cls, name, key, ours, states in FLUIDS:
        fluid = Fluid(equation(data_dir, name, key), ours)
        for T, p in states:
            T, p = mpf(T), mpf(p)
            rho_l, rho_g = fluid.liquid(T, p)
            if rho_g is not None and (fluid.gibbs(T, rho_l, p) >
                                      fluid.gibbs(T, rho_g, p)):
                raise SystemExit("%s at %s K, %s kPa is no stable liquid" %
                                 (cls, T, p))
            rho = rho_l * fluid.M  # kg/m3
            if cls == "Steam_IAPWS":
                water_check(float(T), float(p), float(rho))
            out.append("%s,%s,%s,%s" % (cls, mpmath.nstr(T, 10),
                                        mpmath.nstr(p, 10),
                                        mpmath.nstr(rho, 16)))
    return out


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    header = [
        "# Liquid densities of the equations of state of our Helmholtz",
        "# fluids at T (K) and p (kPa): the reduced equations of the outside",
        "# fluid files (shared/data/coolprop-fluids, snapshot ea27c639) with",
        "# the critical constants, gas constant and molar mass as our fluid",
        "# classes print them (some differ from the files' in the last",
        "# digits):",
        "# water IAPWS-95 (Wagner and Pruss 2002), oxygen Schmidt and Wagner",
        "# (1985), ammonia Tillner-Roth et al. (1993), carbon dioxide Span and",
        "# Wagner (1996), n-octane Span and Wagner (2003), air Lemmon et al.",
        "# (2000), R507A Lemmon (2003). Evaluated with python3-mpmath at 40",
        "# digits by tools/liquid-density-references.py (water also checked",
        "# against python3-iapws to 1e-9); each state is the stable liquid.",
        "# fluid: the substance's name; rho in kg/m3.",
        "fluid,T,p,rho",
    ]
    open(os.path.join(out_dir, "LiquidDensities.csv"), "w").write(
        "\n".join(header + rows(data_dir)) + "\n")


main()
