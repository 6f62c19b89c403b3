#!/usr/bin/python3
# short-form-fluid-references.py - writes the reference data of the tests of
# the short-form fluids and their neighbours (neopentane ... n-decane, the
# polar short forms, the butenes, R142b, R218, R245fa, diethyl ether, R40,
# R41; hydrogen chloride and hydrogen sulfide have other equations in the
# outside files) into tests/properties/helmholtz/fluids/data:
#   ShortFormFamiliesStates.csv  the check states (STATES) of the outside
#     fluid files of shared/data/coolprop-fluids for the equations our
#     classes hold, per unit mass with the files' molar masses;
#   ShortFormFamiliesNasaGlennCp.csv  the NASA Glenn ideal-gas heat
#     capacities (shared/data/nasa-glenn-thermo.inp) of the species listed;
#   ShortFormFamiliesTerms.csv  every residual power term (n, t, d, l) of
#     the files' equations that share an exponent set, n-heptane's and
#     n-octane's included;
#   ShortFormFamiliesCalls.csv  saturation temperatures, enthalpies and
#     isobaric heat capacities of acetone, isobutene and R245fa, evaluated
#     here with python3-mpmath (30 digits) from the files' terms with our
#     classes' molar masses and reducing densities (the tests' property
#     calls and tests/cli's end-to-end document).
# Run once by hand; the tests read only the CSV files.
# Usage: tools/short-form-fluid-references.py SHARED_DATA_DIR OUT_DIR
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import load, nasa_glenn_rows  # noqa: E402

mp.mp.dps = 30

# fluid class, fluid file, equation (its citation key in the file)
FLUIDS = [
    ("neopentane", "Neopentane", "Lemmon-JCED-2006"),
    ("isohexane", "Isohexane", "Lemmon-JCED-2006"),
    ("carbonylSulfide", "CarbonylSulfide", "Lemmon-JCED-2006"),
    ("n_nonane", "n-Nonane", "Lemmon-JCED-2006"),
    ("n_decane", "n-Decane", "Lemmon-JCED-2006"),
    ("Acetone", "Acetone", "Lemmon-JCED-2006"),
    ("NitrousOxide", "NitrousOxide", "Lemmon-JCED-2006"),
    ("SulfurDioxide", "SulfurDioxide", "Lemmon-JCED-2006"),
    ("Butene1", "1-Butene", "Lemmon-FPE-2005"),
    ("Isobutene", "IsoButene", "Lemmon-FPE-2005"),
    ("cis_2_butene", "cis-2-Butene", "Lemmon-FPE-2005"),
    ("trans_2_butene", "trans-2-Butene", "Lemmon-FPE-2005"),
    ("R142b", "R142b", "Lemmon-JCED-2006"),
    ("R218", "R218", "Lemmon-JCED-2006"),
    ("R245fa", "R245fa", "Lemmon-JCED-2006"),
    ("DiethylEther", "DiethylEther", "Thol-IJT-2014"),
    ("R40", "R40", "Thol-IJT-2014"),
    ("R41", "R41", "Lemmon-JCED-2006"),
]
# States whose p, h and s are evaluated here from the file's terms at the
# file's T and density: R245fa's file gives no h and s of its saturated
# states and their p a thousand times too small (0.0125 Pa where its
# density says 12.5 Pa); isohexane's saturated vapour at 119.6 K has
# p/(rho R T) = 1.009, not the 1 of so thin a gas.
OWN_STATES = {
    "R245fa": ["hs_anchor", "sat_min_liquid", "sat_min_vapor"],
    "isohexane": ["sat_min_vapor"],
}
# The fluids whose exponent set moved onto a shared table.
MOVED = [("n_heptane", "n-Heptane", "Span-IJT-2003B"),
         ("n_octane", "n-Octane", "Span-IJT-2003B")]

# fluid class, species name in thermo.inp
SPECIES = [
    ("carbonylSulfide", "COS"),
    ("Acetone", "C3H6O,acetone"),
    ("NitrousOxide", "N2O"),
    ("SulfurDioxide", "SO2"),
    ("Butene1", "C4H8,1-butene"),
    ("Isobutene", "C4H8,isobutene"),
    ("cis_2_butene", "C4H8,cis2-buten"),
    ("trans_2_butene", "C4H8,tr2-butene"),
    ("HydrogenChloride", "HCL"),
    ("H2S", "H2S"),
    ("R40", "CH3CL"),
    ("R41", "CH3F"),
]

# Property calls: fluid class, molar mass kg/kmol and critical density
# kg/m3 of our class; saturation pressures kPa whose temperature is asked;
# (T K, P kPa) states whose h and cp are asked, each with a start density
# kg/m3.
CALLS = [
    ("Acetone", 58.07914, 4.7 * 58.07914, ["101.325", "1000"],
     [("300", "101.325", 785), ("400", "100", 1.8), ("450", "2000", 600)]),
    ("Isobutene", 56.107, 4.17 * 56.107, ["101.325", "1000"],
     [("250", "101.325", 650), ("300", "101.325", 2.4),
      ("350", "3000", 500)]),
    ("R245fa", 134.048, 516.08, ["101.325", "1000"],
     [("280", "101.325", 1380), ("320", "101.325", 5.2),
      ("400", "2000", 80)]),
]


def states(data_dir):
    rows = []
    for cls, name, key in FLUIDS:
        eos = load(data_dir, name, key)
        M = eos["molar_mass"]  # kg/mol
        R = eos["gas_constant"] / M / 1000.0  # kJ/kg-K
        f = Equation(eos, M * 1000.0,
                     eos["STATES"]["reducing"]["rhomolar"] * M)
        for state, st in sorted(eos["STATES"].items()):
            rho = st["rhomolar"] * M
            p = st["p"] / 1000.0
            if state in OWN_STATES.get(cls, []):
                T, d = mp.mpf(st["T"]), mp.mpf(rho) / f.rho_c
                p, h, s = (float(f.p(T, d)), float(f.h(T, d)),
                           float(f.s(T, d)))
            else:
                h, s = st["hmolar"] / M / 1000.0, st["smolar"] / M / 1000.0
            rows.append("%s,%s,%.15g,%.15g,%.15g,%.15g,%.15g,%.15g" % (
                cls, state, st["T"], rho, p, h, s, R))
    return rows


def terms(data_dir):
    rows = []
    for cls, name, key in MOVED + FLUIDS:
        power = [a for a in load(data_dir, name, key)["alphar"]
                 if a["type"] == "ResidualHelmholtzPower"]
        if len(power) != 1:
            raise SystemExit("%s: not one block of power terms" % cls)
        p = power[0]
        for k in range(len(p["n"])):
            rows.append("%s,%d,%.17g,%.17g,%d,%d" % (
                cls, k + 1, p["n"][k], p["t"][k], p["d"][k], p["l"][k]))
    return rows


class Equation:
    """The file's terms with our molar mass M and critical density: P kPa,
    h kJ/kg, s kJ/kg-K, cp kJ/kg-K of T K and the reduced density."""

    def __init__(self, eos, M, rho_c):
        self.Tc = mp.mpf(eos["STATES"]["reducing"]["T"])
        self.rho_c = mp.mpf(rho_c)
        self.R = mp.mpf(eos["gas_constant"]) / mp.mpf(M)
        self.residual = [a for a in eos["alphar"]]
        self.ideal = {a["type"]: a for a in eos["alpha0"]}
        for a in self.residual:
            if a["type"] != "ResidualHelmholtzPower":
                raise SystemExit("term kind " + a["type"])
        # The files' reference-state offsets are not the equations' own.
        known = {"IdealGasHelmholtzLead", "IdealGasHelmholtzLogTau",
                 "IdealGasHelmholtzPower", "IdealGasHelmholtzPlanckEinstein",
                 "IdealGasHelmholtzEnthalpyEntropyOffset"}
        if set(self.ideal) - known:
            raise SystemExit("ideal kinds " + str(set(self.ideal) - known))

    def phir(self, tau, delta):
        return mp.fsum(
            mp.mpf(n) * tau ** mp.mpf(t) * delta ** d *
            (mp.e ** (-delta ** l) if l else 1)
            for a in self.residual
            for n, t, d, l in zip(a["n"], a["t"], a["d"], a["l"]))

    def phi0(self, tau, delta):
        lead = self.ideal["IdealGasHelmholtzLead"]
        total = (mp.log(delta) + lead["a1"] + lead["a2"] * tau +
                 self.ideal["IdealGasHelmholtzLogTau"]["a"] * mp.log(tau))
        powers = self.ideal.get("IdealGasHelmholtzPower")
        if powers:
            total += mp.fsum(mp.mpf(n) * tau ** mp.mpf(t)
                             for n, t in zip(powers["n"], powers["t"]))
        planck = self.ideal.get("IdealGasHelmholtzPlanckEinstein")
        if planck:
            total += mp.fsum(mp.mpf(n) * mp.log(1 - mp.e ** (-mp.mpf(t) * tau))
                             for n, t in zip(planck["n"], planck["t"]))
        return total

    def p(self, T, delta):
        tau = self.Tc / T
        return delta * self.rho_c * self.R * T * (
            1 + delta * mp.diff(lambda x: self.phir(tau, x), delta))

    def h(self, T, delta):
        tau = self.Tc / T
        return self.R * T * (
            1 + tau * mp.diff(lambda x: self.phi0(x, delta) +
                              self.phir(x, delta), tau) +
            delta * mp.diff(lambda x: self.phir(tau, x), delta))

    def s(self, T, delta):
        tau = self.Tc / T
        return self.R * (
            tau * mp.diff(lambda x: self.phi0(x, delta) + self.phir(x, delta),
                          tau) - self.phi0(tau, delta) - self.phir(tau, delta))

    def cp(self, T, delta):
        # dh/dT at constant P = (dh/dT)_delta - (dh/ddelta)_T
        # (dP/dT)_delta / (dP/ddelta)_T.
        h_T = mp.diff(lambda t: self.h(t, delta), T)
        h_d = mp.diff(lambda d: self.h(T, d), delta)
        p_T = mp.diff(lambda t: self.p(t, delta), T)
        p_d = mp.diff(lambda d: self.p(T, d), delta)
        return h_T - h_d * p_T / p_d

    def saturation_temperature(self, P, T, rho_l, rho_v):
        g = lambda t, d: self.h(t, d) - t * self.s(t, d)
        T, dl, dv = mp.findroot(
            lambda t, a, b: [self.p(t, a) - P, self.p(t, b) - P,
                             g(t, a) - g(t, b)],
            (mp.mpf(T), rho_l / self.rho_c, rho_v / self.rho_c))
        return T

    def delta_of(self, T, P, rho):
        return mp.findroot(lambda x: self.p(T, x) - P, mp.mpf(rho) / self.rho_c)


# Start values of the saturation solve: T K, liquid and vapour kg/m3.
SAT_STARTS = {
    ("Acetone", "101.325"): (329, 750, 2.2),
    ("Acetone", "1000"): (418, 650, 18),
    ("Isobutene", "101.325"): (266, 626, 2.7),
    ("Isobutene", "1000"): (331, 530, 23),
    ("R245fa", "101.325"): (288, 1366, 5.8),
    ("R245fa", "1000"): (354, 1170, 57),
}


def calls(data_dir):
    rows = []
    for cls, M, rho_c, pressures, points in CALLS:
        name, key = next((n, k) for c, n, k in FLUIDS if c == cls)
        f = Equation(load(data_dir, name, key), M, rho_c)
        for P in pressures:
            T, rl, rv = SAT_STARTS[(cls, P)]
            T_sat = f.saturation_temperature(mp.mpf(P), T, rl, rv)
            rows.append("%s,T_sat,%s,%s,%s" % (cls, "", P, mp.nstr(T_sat, 12)))
        for T, P, rho in points:
            d = f.delta_of(mp.mpf(T), mp.mpf(P), rho)
            rows.append("%s,h,%s,%s,%s" % (cls, T, P,
                                           mp.nstr(f.h(mp.mpf(T), d), 12)))
            rows.append("%s,cp,%s,%s,%s" % (cls, T, P,
                                            mp.nstr(f.cp(mp.mpf(T), d), 12)))
    return rows


def write(out_dir, file, header, rows):
    open(os.path.join(out_dir, file), "w").write("\n".join(header + rows) +
                                                "\n")


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    write(out_dir, "ShortFormFamiliesStates.csv", [
        "# Check states of the equations of state of neopentane, isohexane,",
        "# carbonyl sulfide, n-nonane, n-decane, acetone, nitrous oxide,",
        "# sulfur dioxide, R142b, R218, R245fa and R41 (Lemmon and Span",
        "# 2006), the butenes (Lemmon and Ihmels 2005), diethyl ether and R40",
        "# (Thol et al. 2014), from the STATES of the outside fluid files",
        "# (shared/data/coolprop-fluids, snapshot ea27c639). Written by",
        "# tools/short-form-fluid-references.py. Per unit mass with each",
        "# file's molar mass: T K, rho kg/m3, p kPa, h kJ/kg, s kJ/kg-K, and",
        "# the equation's gas constant R kJ/kg-K; h and s are on the files'",
        "# own reference, so compare differences. R245fa's states and",
        "# isohexane's saturated vapour: p, h and s of the file's terms at",
        "# the state's T and density (python3-mpmath), as the file's own",
        "# are missing or off. The 'reducing' row gives the reducing",
        "# density only.",
        "fluid,state,T,rho,p,h,s,R",
    ], states(data_dir))
    write(out_dir, "ShortFormFamiliesNasaGlennCp.csv", [
        "# NASA Glenn ideal-gas heat capacities cp0/R = a1/T^2 + a2/T + a3 +",
        "# a4 T + a5 T^2 + a6 T^3 + a7 T^4 (McBride, Zehe and Gordon, NASA/",
        "# TP-2002-211556; shared/data/nasa-glenn-thermo.inp), the interval",
        "# from T_low to T_high K. Written by",
        "# tools/short-form-fluid-references.py.",
        "fluid,species,T_low,T_high,a1,a2,a3,a4,a5,a6,a7",
    ], nasa_glenn_rows(data_dir, SPECIES))
    write(out_dir, "ShortFormFamiliesTerms.csv", [
        "# The residual power terms n tau^t delta^d exp(-delta^l) (l = 0:",
        "# none) of the outside fluid files (shared/data/coolprop-fluids,",
        "# snapshot ea27c639), term k in the files' order, for the equations",
        "# named in ShortFormFamiliesStates.csv and n-heptane's and",
        "# n-octane's (Span and Wagner 2003). Written by",
        "# tools/short-form-fluid-references.py.",
        "fluid,k,n,t,d,l",
    ], terms(data_dir))
    write(out_dir, "ShortFormFamiliesCalls.csv", [
        "# Saturation temperatures (K at P kPa), enthalpies h (kJ/kg) and",
        "# isobaric heat capacities cp (kJ/kg-K) at T K and P kPa of the",
        "# equations of acetone and R245fa (Lemmon and Span 2006) and",
        "# isobutene (Lemmon and Ihmels 2005) from the terms of shared/data/",
        "# coolprop-fluids (snapshot ea27c639), with our classes' molar masses",
        "# and critical densities, on the equations' own zero of h (no",
        "# reference shift): python3-mpmath %s, 30 digits, saturation from"
        % mp.__version__,
        "# the equation's own phase equilibrium. Written by",
        "# tools/short-form-fluid-references.py.",
        "fluid,property,T,P,value",
    ], calls(data_dir))


if __name__ == "__main__":
    main()
