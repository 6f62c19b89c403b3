#!/usr/bin/python3
# transport-checks.py - writes tests/properties/data/RealFluidChecksTransport.csv,
# the check rows of the fluids' own transport correlations, each evaluated
# here from the coefficients of its paper as shared/data/coolprop-fluids
# holds them (python3-mpmath, 30 digits):
#   n-pentane, isopentane conductivity: Vassiliou, Assael, Huber and
#     Perkins, J. Phys. Chem. Ref. Data 44 (2015) 033102
#   normal and parahydrogen conductivity: Assael, Assael, Huber, Perkins and
#     Takata, J. Phys. Chem. Ref. Data 40 (2011) 033101
# lambda = lambda0(Tr) + sum (B1_i + B2_i Tr) (rho/rho_c)^i + dlambda_c,
# the last the simplified Olchowy-Sengers enhancement over the fluid's
# equation of state (n-pentane Span and Wagner 2003, hydrogen Leachman et
# al. 2009, isopentane Polt, Platzer and Maurer 1992 from
# shared/data/helmholtz-extra) and the viscosity of the corresponding-
# states estimate of Chung et al. (tools/chung-transport-references.py),
# which the enhancement divides by. Rows of (T, v) check the correlation
# whatever the equation's constants; the tolerance grows with the
# enhancement's share, which carries the constants and acentric factor.
# Run once by hand; the test reads only the CSV file.
# Usage: tools/transport-checks.py SHARED_DATA_DIR OUT_FILE
import importlib.util
import json
import os
import re
import sys

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from helmholtz_terms import Fluid, ancillaries, ancillary  # noqa: E402

_spec = importlib.util.spec_from_file_location(
    "chung_refs", os.path.join(HERE, "chung-transport-references.py"))
chung_refs = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(chung_refs)

mp.mp.dps = 30
f = chung_refs.f
K_B = mp.mpf("1.380649e-23")  # J/K
NU = mp.mpf("0.63")

# our name, fluid file, equation ("extra:" a helmholtz-extra file), dipole
# moment our class states [debye], the part of the enhancement's share
# the tolerance takes, rows (in2 "P": kPa; "v": the density given in
# kg/m3, written as m3/kg). n-pentane's is a twentieth: our class's
# ideal-gas cp is a quartic of its own, not the equation's, and moves the
# enhancement's cv/cp by some per cent.
FLUIDS = [
    ("n-Pentane", "n-Pentane", "Span-IJT-2003B", 0, "0.05",
     [(300, "P", 1000), (350, "P", 10000), (400, "P", 100),
      (500, "v", "234.9"), (475, "v", "153.8")]),
    ("Isopentane", "Isopentane", "extra:isopentane", 0, "0.01",
     [(300, "P", 1000), (300, "v", 620), (380, "v", 540), (400, "v", 3),
      (520, "v", 100)]),
    ("Hydrogen", "Hydrogen", "Leachman-JPCRD-2009", 0, "0.01",
     [(20, "v", "72.41"), (300, "v", "0.08077"), (100, "v", 23),
      (40, "v", "19.39"), (35, "v", "17.38")]),
    ("ParaHydrogen", "ParaHydrogen", "Leachman-JPCRD-2009", 0, "0.01",
     [(20, "v", "72.29"), (300, "v", "0.08077"),
      (100, "v", "23.01"), (40, "v", "19.19"), (35, "v", "17.05")]),
]


def polt_isopentane(src):
    """The isopentane equation of the helmholtz-extra file as a Fluid of
    helmholtz_terms (residual part only) and its cv0/R of T."""
    data = json.load(open(os.path.join(src, "helmholtz-extra",
                                       "isopentane.json")))
    red = data["reducing"]
    gamma = re.search(r"gamma = ([0-9.]+)",
                      data["residual_part"]["form"]).group(1)
    terms = data["residual_part"]["terms"]
    fl = Fluid({
        "STATES": {"reducing": {"T": red["T_K"],
                                "rhomolar": red["rho_mol_dm3"] * 1000}},
        "molar_mass": data["molar_mass_g_mol"] / 1000,
        "gas_constant": data["gas_constant"]["molar_J_molK"],
        "alphar": [{"type": "ResidualHelmholtzExponential",
                    "n": [t["n"] for t in terms],
                    "t": [t["t"] for t in terms],
                    "d": [t["d"] for t in terms],
                    "g": [gamma if t["i"] > 16 else 0 for t in terms],
                    "l": [2 if t["i"] > 16 else 0 for t in terms]}],
        "alpha0": []})
    c = [f(x) for x in data["ideal_part"]["c"]]

    def cv0_R(T):  # cp0 kJ/kg-K a quartic in T
        return mp.fsum(ci * T ** i for i, ci in enumerate(c)) / fl.R - 1
    return fl, cv0_R


def correlation(src, fname):
    path = os.path.join(src, "coolprop-fluids", fname + ".json")
    return json.load(open(path))["TRANSPORT"]["conductivity"]


def background(c, T, rho):
    """lambda0 + residual part, W/m-K, of T K and rho kg/m3."""
    d = c["dilute"]
    Tr = T / f(d["T_reducing"])
    num = mp.fsum(f(a) * Tr ** n for a, n in zip(d["A"], d["n"]))
    den = mp.fsum(f(b) * Tr ** m for b, m in zip(d["B"], d["m"]))
    r = c["residual"]
    # The file writes the terms B tau^t delta^d, tau = Tc/T: t = -1 is the
    # paper's B2_i T/Tc.
    tau = f(r["T_reducing"]) / T
    dr = rho / f(r["rhomass_reducing"])
    res = mp.fsum(f(b) * tau ** f(t) * dr ** dd
                  for b, t, dd in zip(r["B"], r["t"], r["d"]))
    return num / den + res


def enhancement(c, fl, Pc, T, rho, eta, cv0_R):
    """dlambda_c W/m-K at T K, rho kg/m3 with viscosity eta Pa s; cv0_R
    the ideal-gas cv/R, which an Aly-Lee ideal part leaves to the caller."""
    k = c["critical"]
    R = fl.R * 1000  # J/kg-K
    delta = rho / fl.rho_crit
    Tref = f("1.5") * fl.Tc
    drho_dp = 1 / (1000 * fl.dp_drho(T, delta))  # kg/m3 per Pa
    drho_dp_ref = 1 / (1000 * fl.dp_drho(Tref, delta))
    d_chi = Pc * 1000 * rho / fl.rho_crit ** 2 * (
        drho_dp - Tref / T * drho_dp_ref)
    if d_chi <= 0:
        return mp.mpf(0)
    xi = f(k["zeta0"]) * (d_chi / f(k["GAMMA"])) ** (NU / f(k["gamma"]))
    p = fl.props(T, delta)
    cv = (p["cv"] - fl.cv0(T) + fl.R * cv0_R) * 1000
    cp = cv + (p["cp"] - p["cv"]) * 1000
    y = f(k["qD"]) * xi
    omega = 2 / mp.pi * ((cp - cv) / cp * mp.atan(y) + cv / cp * y)
    omega0 = 2 / mp.pi * (1 - mp.exp(-1 / (1 / y + (y * fl.rho_crit / rho)
                                              ** 2 / 3)))
    return (rho * cp * f(k["R0"]) * K_B * T / (6 * mp.pi * eta * xi)
            * (omega - omega0))


def main():
    src, out = sys.argv[1], sys.argv[2]
    rows = []
    for name, fname, eq, mu, part, states in FLUIDS:
        c = correlation(src, fname)
        if eq.startswith("extra:"):
            fl, cv0_of = polt_isopentane(src)
        else:
            fl, aly = chung_refs.equation(src, fname, eq)
            cv0_of = ((lambda T, a=aly: chung_refs.aly_lee_cv0_R(a, T))
                      if aly else (lambda T, fl=fl: fl.cv0(T) / fl.R))
        anc = ancillaries(src, fname)
        Pc = fl.p(fl.Tc, 1)
        M = fl.M * 1000  # g/mol
        Vc = M / fl.rho_crit * 1000  # cm3/mol
        dl, _ = chung_refs.saturated(fl, anc, f("0.7") * fl.Tc)
        omega = -1 - mp.log10(fl.p(f("0.7") * fl.Tc, dl) / Pc)
        for T, kind, x in states:
            T = f(T)
            if kind == "v":
                rho = f(x)
                in2 = mp.nstr(1 / rho, 15)
            else:
                start = fl.rho_crit
                if T < fl.Tc:
                    p_sat = ancillary(anc["pS" if "pS" in anc else "pV"], T,
                                      fl.M)
                    start = ancillary(anc["rhoL" if x > p_sat else "rhoV"],
                                      T, fl.M)
                rho = fl.delta_of(T, f(x), start) * fl.rho_crit
                in2 = str(x)
            cv0_R = cv0_of(T)
            eta, _ = chung_refs.chung(fl.Tc, Vc, M, omega, f(mu), 0, T,
                                      rho / M / 1000, cv0_R)
            crit = enhancement(c, fl, Pc, T, rho, eta, cv0_R)
            value = background(c, T, rho) + crit
            share = abs(crit / value)
            # 2e-6 for the equations' agreement at (T, P), and a part of
            # the enhancement's share for the viscosity, constants and
            # ideal part under it.
            tol = f("2e-6") + share * f(part)
            rows.append((name, "conductivity", "T", mp.nstr(T, 10), kind, in2,
                         mp.nstr(value, 12), mp.nstr(tol, 2),
                         c["BibTeX"] + "; enhancement %.2g %%" %
                         float(100 * share)))
    head = [
        "# The fluids' own transport correlations, evaluated by",
        "# tools/transport-checks.py from their papers' coefficients",
        "# (shared/data/coolprop-fluids, snapshot ea27c639; python3-mpmath):",
        "# n-pentane and isopentane conductivity Vassiliou et al., J. Phys.",
        "# Chem. Ref. Data 44 (2015) 033102; normal and parahydrogen",
        "# conductivity Assael et al., J. Phys. Chem. Ref. Data 40 (2011)",
        "# 033101; the critical enhancement over the fluid's equation of",
        "# state and the corresponding-states viscosity, its share in the",
        "# last column.",
        "# Units: T K, P kPa, v m3/kg, conductivity W/m-K; tol is relative.",
        "fluid,property,in1,value1,in2,value2,value,tol,source",
    ]
    with open(out, "w") as fh:
        fh.write("\n".join(head) + "\n")
        for r in rows:
            fh.write(",".join(str(x) for x in r) + "\n")


if __name__ == "__main__":
    main()
