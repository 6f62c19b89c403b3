#!/usr/bin/python3
# chung-transport-references.py - writes
# tests/properties/helmholtz/fluids/data/ChungTransport.csv: viscosity and
# thermal conductivity of the fluids without a transport correlation of
# their own, by the corresponding-states estimate of Chung, Ajlan, Lee and
# Starling, Ind. Eng. Chem. Res. 27 (1988) 671 (forms as Poling, Prausnitz
# and O'Connell, The Properties of Gases and Liquids, 5th ed. (2001), eqs.
# 9-4.3, 9-4.10, 9-6.18 to 9-6.21, 10-3.14 and 10-5.5), evaluated here with
# the critical point, molar mass and ideal-gas heat capacity of each
# fluid's published equation of state in shared/data/coolprop-fluids, its
# acentric factor from that equation's vapour pressure at 0.7 Tc, and the
# dipole moment our fluid classes state. Rows at a liquid, a vapour and a
# supercritical (T, rho) of each fluid, and the estimate alone at chosen
# constants.
# Run once by hand; the tests read only the CSV file.
# Usage: tools/chung-transport-references.py SHARED_DATA_DIR OUT_DIR
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, ancillaries, ancillary, load  # noqa: E402

mp.mp.dps = 30

# our substance name, fluid file, equation, dipole moment [debye], what
# takes the estimate ("eta", "lambda" or both; "liquid" only on that side)
FLUIDS = [
    ("D5", "D5", "Colonna-FPE-2006", 0, "eta lambda"),
    ("MDM", "MDM", "Colonna-FPE-2008", 0.66, "eta lambda"),
    ("MD4M", "MD4M", "Colonna-FPE-2006", 0, "lambda"),
    ("SES36", "SES36", "Thol-2012", None, "eta lambda"),
    ("R227ea", "R227EA", "Lemmon-JCED-2016-365227", 1.456, "eta lambda"),
    ("R1243zf", "R1243zf", "Akasaka-IJT-2025-R1243zf", None, "eta lambda"),
    ("Deuterium", "Deuterium", "Richardson-JPCRD-2013", 0, "eta"),
    ("HydrogenSulfide", "HydrogenSulfide", "Lemmon-JCED-2006", 0.9,
     "liquid-lambda"),
    # Martin-Hou records without transport correlations, against the
    # equations they were fitted to; their liquid is the saturated one.
    ("R13", "R13", "Platzer-BOOK-1990", 0.51, "mh eta lambda"),
    ("R22_MH", "R22", "Kamei-IJT-1995", 1.4, "mh eta lambda"),
    ("R134a_MH", "R134a", "TillnerRoth-JPCRD-1994", 2.06, "mh eta lambda"),
    ("Ammonia_MH", "Ammonia", "TillnerRoth-DKV-1993", 1.5, "mh eta lambda"),
    ("R1234yf_MH", "R1234yf", "Richter-JCED-2011", None, "mh eta lambda"),
]

E = [(6.324, 50.412, -51.680, 1189.0), (1.210e-3, -1.154e-3, -6.257e-3, 0.03728),
     (5.283, 254.209, -168.48, 3898.0), (6.623, 38.096, -8.464, 31.42),
     (19.745, 7.630, -14.354, 31.53), (-1.900, -12.537, 4.985, -18.15),
     (24.275, 3.450, -11.291, 69.35), (0.7972, 1.117, 0.01235, -4.117),
     (-0.2382, 0.06770, -0.8163, 4.025), (0.06863, 0.3479, 0.5926, -0.727)]
B = [(2.4166, 0.74824, -0.91858, 121.72), (-0.50924, -1.5094, -49.991, 69.983),
     (6.6107, 5.6207, 64.760, 27.039), (14.543, -8.9139, -5.6379, 74.344),
     (0.79274, 0.82019, -0.69369, 6.3173), (-5.8634, 12.801, 9.5893, 65.529),
     (91.089, 128.11, -54.217, 523.81)]


def f(x):
    return mp.mpf(str(x))


def weighted(table, omega, mu_r, kappa):
    return [f(a) + f(b) * omega + f(c) * mu_r ** 4 + f(d) * kappa
            for a, b, c, d in table]


def g2(e, y):
    g1 = (1 - y / 2) / (1 - y) ** 3
    return ((e[0] * (1 - mp.exp(-e[3] * y)) / y + e[1] * g1 * mp.exp(e[4] * y)
             + e[2] * g1) / (e[0] * e[3] + e[1] + e[2]))


def omega_v(ts):
    return (f("1.16145") * ts ** f("-0.14874") + f("0.52487") *
            mp.exp(f("-0.77320") * ts) + f("2.16178") * mp.exp(f("-2.43787") * ts))


def chung(Tc, Vc, M, omega, mu, kappa, T, rho, cv0_R):
    """eta [Pa s] and lambda [W/m-K]; Vc cm3/mol, M g/mol, rho mol/cm3."""
    mu_r = f("131.3") * mu / mp.sqrt(Vc * Tc)
    Fc = 1 - f("0.2756") * omega + f("0.059035") * mu_r ** 4 + kappa
    ts = f("1.2593") * T / Tc
    y = rho * Vc / 6
    e = weighted(E, omega, mu_r, kappa)
    G2 = g2(e, y)
    eta_kin = e[6] * y ** 2 * G2 * mp.exp(e[7] + e[8] / ts + e[9] / ts ** 2)
    eta_star = mp.sqrt(ts) / omega_v(ts) * Fc * (1 / G2 + e[5] * y) + eta_kin
    eta = eta_star * f("36.344") * mp.sqrt(M * Tc) / Vc ** (f(2) / 3) * f("1e-7")
    eta0 = (f("40.785") * Fc * mp.sqrt(M * T) / (Vc ** (f(2) / 3) * omega_v(ts))
            * f("1e-7"))
    b = weighted(B, omega, mu_r, kappa)
    Tr = T / Tc
    Mk = M / 1000
    alpha = cv0_R - f("1.5")
    beta = f("0.7862") - f("0.7109") * omega + f("1.3168") * omega ** 2
    Z = 2 + f("10.5") * Tr ** 2
    psi = 1 + alpha * ((f("0.215") + f("0.28288") * alpha - f("1.061") * beta
                        + f("0.26665") * Z) /
                       (f("0.6366") + beta * Z + f("1.061") * alpha * beta))
    G2b = g2(b, y)
    q = f("3.586e-3") * mp.sqrt(Tc / Mk) / Vc ** (f(2) / 3)
    lam = (f("31.2") * eta0 * psi / Mk * (1 / G2b + b[5] * y)
           + q * b[6] * y ** 2 * mp.sqrt(Tr) * G2b)
    return eta, lam


def aly_lee_cv0_R(term, T):
    """cv0/R of cp0/R = c0 + c1 ((c2/T)/sinh(c2/T))^2
    + c3 ((c4/T)/cosh(c4/T))^2, which helmholtz_terms.py does not hold."""
    c = [f(x) for x in term["c"]]
    return (c[0] + c[1] * ((c[2] / T) / mp.sinh(c[2] / T)) ** 2
            + c[3] * ((c[4] / T) / mp.cosh(c[4] / T)) ** 2 - 1)


def equation(src, fname, eq):
    """The Fluid of the equation, without an Aly-Lee ideal term (returned
    beside it; only its cv0 is needed here)."""
    eos = dict(load(src, fname, eq))
    aly = [a for a in eos["alpha0"] if a["type"] == "IdealGasHelmholtzCP0AlyLee"]
    eos["alpha0"] = [a for a in eos["alpha0"] if a not in aly]
    return Fluid(eos), (aly[0] if aly else None)


def saturated(fl, anc, T):
    rl = ancillary(anc["rhoL"], T, fl.M)
    rv = ancillary(anc["rhoV"], T, fl.M)
    return fl.saturation(T, rl, rv)


def main():
    src, out = sys.argv[1], sys.argv[2]
    lines = []
    for name, fname, eq, mu, what in FLUIDS:
        fl, aly = equation(src, fname, eq)
        anc = ancillaries(src, fname)
        Tc = fl.Tc
        M = fl.M * 1000
        Vc = M / fl.rho_crit * 1000  # cm3/mol
        dl, dv = saturated(fl, anc, f("0.7") * Tc)
        # The critical pressure: the equation's own at (Tc, rho_c).
        omega = -1 - mp.log10(fl.p(f("0.7") * Tc, dl) / fl.p(Tc, 1))
        mu_ = f(mu or 0)
        dl6, dv6 = saturated(fl, anc, f("0.65") * Tc)
        dl9, dv9 = saturated(fl, anc, f("0.9") * Tc)
        liquid = (("saturated-liquid", f("0.65") * Tc, dl6 * fl.rho_crit)
                  if what.startswith("mh") else
                  ("liquid", f("0.65") * Tc, dl6 * fl.rho_crit * f("1.02")))
        states = [liquid,
                  ("vapour", f("0.9") * Tc, dv9 * fl.rho_crit / 2),
                  ("supercritical", f("1.02") * Tc, fl.rho_crit)]
        for phase, T, rho in states:
            T = mp.nint(T * 100) / 100
            rho = mp.nint(rho * 1000) / 1000
            cv0_R = aly_lee_cv0_R(aly, T) if aly else fl.cv0(T) / fl.R
            eta, lam = chung(Tc, Vc, M, omega, mu_, 0, T, rho / M / 1000,
                             cv0_R)
            for kind, value in (("eta", eta), ("lambda", lam)):
                if kind not in what:
                    continue
                if what.startswith("liquid") and phase != "liquid":
                    continue
                lines.append("%s,%s,%s,%s,%s,%s" % (
                    name, kind, phase, mp.nstr(T, 8), mp.nstr(rho, 10),
                    mp.nstr(value, 12)))
    # The estimate alone at chosen constants: Tc K, Vc cm3/mol, M g/mol,
    # omega, mu debye, kappa, T K, rho mol/cm3, cv0/R.
    alone = [("400", "250", "120", "0.3", "0", "0", "300", "0.008", "8"),
             ("500", "400", "200", "0.6", "2.5", "0", "350", "0.0001", "20"),
             ("190", "100", "16", "0.01", "0", "0", "600", "0.003", "3"),
             ("510", "120", "32", "0.56", "1.7", "0.2", "400", "0.02", "5")]
    const_lines = []
    for a in alone:
        Tc, Vc, M, om, mu, ka, T, rho, cv = (f(x) for x in a)
        eta, lam = chung(Tc, Vc, M, om, mu, ka, T, rho, cv)
        const_lines.append(",".join(a) + ",%s,%s" % (mp.nstr(eta, 15),
                                                      mp.nstr(lam, 15)))
    path = os.path.join(out, "tests", "properties", "helmholtz", "fluids",
                        "data", "ChungTransport.csv")
    with open(path, "w") as fh:
        fh.write("# The corresponding-states estimate of Chung et al., Ind. Eng.\n")
        fh.write("# Chem. Res. 27 (1988) 671, written by\n")
        fh.write("# tools/chung-transport-references.py from the published\n")
        fh.write("# equations of state in shared/data/coolprop-fluids (snapshot\n")
        fh.write("# ea27c639). Fluid rows: T K, rho kg/m3, eta Pa s, lambda W/m-K.\n")
        fh.write("fluid,kind,phase,T,rho,value\n")
        for l in lines:
            fh.write(l + "\n")
        fh.write("# The estimate alone: Tc K, Vc cm3/mol, M g/mol, omega, mu\n")
        fh.write("# debye, kappa, T K, rho mol/cm3, cv0/R; eta Pa s, lambda W/m-K.\n")
        fh.write("Tc,Vc,M,omega,mu,kappa,T,rho,cv0_R,eta,lambda\n")
        for l in const_lines:
            fh.write("alone," + l + "\n")


if __name__ == "__main__":
    main()
