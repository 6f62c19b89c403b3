#!/usr/bin/python3
# helmholtz-heavy-water-references.py - writes into tests/properties/
# helmholtz/fluids/data:
#   HeavyWaterProperties.csv  pressure, h, s, cp and w of heavy water at given
#     T and rho from the IAPS 1984 formulation (Hill, MacMillan and Lee,
#     J. Phys. Chem. Ref. Data 11 (1982) 1) in its reduced form A-bar(T-bar,
#     rho-bar), its row 1 divided by (tau - 1/T_1) as printed, evaluated
#     here with python3-mpmath at 30 digits (derivatives by mp.diff), with
#     the reducing constants our fluid class is given (643.85 K, 358 kg/m3,
#     p*/rho* = 60.53352 kJ/kg, R = 8.31434, MW = 20.027508); beside them
#     p, cp and w of python3-iapws's class D2O (the IAPWS 2017 formulation,
#     another equation: a loose check of the older one); the state at
#     298.15 K and 101.325 kPa and the density there;
#   HeavyWaterTransport.csv  viscosity and thermal conductivity at given T
#     and rho from python3-iapws's _D2O_Viscosity and _D2O_ThCond (the
#     IAPWS release on heavy water's transport properties, revised 2007).
#   HeavyWaterNasaGlennCp.csv  the NASA Glenn ideal-gas heat capacity of
#     D2O (shared/data/nasa-glenn-thermo.inp);
#   EthersCalls.csv  h of dimethyl ether at T and P (Wu, Zhou and Lemmon
#     2011 from shared/data/coolprop-fluids through tools/helmholtz_terms.py,
#     with the paper's a1 = -1.980968 and a2 = 3.171094 where the file has
#     -1.980976 and 3.171218), and h and s differences of SES36 (Thol,
#     Lemmon and Span 2012, the same way).
# Run once by hand with Debian's python3 (python3-iapws, python3-mpmath).
# Usage: /usr/bin/python3 tools/helmholtz-heavy-water-references.py \
#          SHARED_DATA_DIR OUT_DIR
import os
import sys

import iapws
import mpmath as mp
from iapws import D2O
from iapws._iapws import _D2O_Viscosity, _D2O_ThCond

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, load, nasa_glenn_rows  # noqa: E402

mp.mp.dps = 30
F = mp.mpf

TC, RHOC, PR, R, MW = F("643.85"), F(358), F("60.53352"), F("8.31434"), \
    F("20.027508")
RS = R / MW  # kJ/kg-K
C = [F(x) for x in ("0.005399322597", "-12.88399716", "30.87284587",
                    "-38.27563059", "0.4424799189", "-1.256336874",
                    "0.284334347", "-0.02401555088", "4.415884023")]
TAU_C, E = F("0.999961171507710356"), F("1.5394")
T_ROW = [F("1.00003883")] + [F("0.613857828")] * 6
RHO_ROW = [F("1.95530726")] + [F("3.0726257")] * 6
A = [[F(x) for x in row.split()] for row in """
115.623644 -161.413393 108.543004 -47.1342021 14.9218685 -3.6062826 0.686743026 -0.0951913721 -1575.13473 -433.677787
60.744606 -92.795219 63.208675 -26.4943219 9.05675052 -0.578949005 0.665590448 -0.0525687146 -3410.48602 -1469.71631
44.4139704 -58.0410483 35.4090439 -14.443221 0 0 0 0 -1021.35519 -1363.24396
15.7859763 -19.4973174 11.4841391 -1.96956103 0 0 0 0 -277.379052 -481.991835
-61.9344658 79.1406412 -48.4238028 19.1546335 0 0 0 0 1280.39794 1863.67899
-74.9615506 94.7388735 -57.5266971 17.3229892 0 0 0 0 1375.72688 2317.49019
-26.0841561 32.8640711 -18.6464444 4.84262639 0 0 0 0 430.179479 822.507844
""".strip().splitlines()]


def phi0(tau, delta):
    Tb = 1 / tau
    a = (C[0] + C[1] * Tb) * mp.log(Tb) + C[8] * Tb * mp.log(delta)
    a += mp.fsum(C[i] * Tb ** (i - 2) for i in range(2, 8))
    return a * PR / (R * Tb * TC) * MW


def phir(tau, delta):
    Tb = 1 / tau
    W = 0
    for i in range(7):
        Y = mp.fsum(A[i][j] * (delta - RHO_ROW[i]) ** j for j in range(8))
        X = mp.exp(-E * delta) * (delta * A[i][9] + A[i][8])
        W += (tau - 1 / T_ROW[i]) ** (i - 1) * (Y + X)
    return delta * Tb * W * (tau - TAU_C) * PR / (R * Tb * TC) * MW


def props(T, rho):
    T, rho = F(T), F(rho)
    tau, delta = TC / T, rho / RHOC
    r_d = mp.diff(lambda d: phir(tau, d), delta)
    r_dd = mp.diff(lambda d: phir(tau, d), delta, 2)
    r_t = mp.diff(lambda t: phir(t, delta), tau)
    r_tt = mp.diff(lambda t: phir(t, delta), tau, 2)
    r_dt = mp.diff(lambda t, d: phir(t, d), (tau, delta), (1, 1))
    i_t = mp.diff(lambda t: phi0(t, delta), tau)
    i_tt = mp.diff(lambda t: phi0(t, delta), tau, 2)
    P = rho * RS * T * (1 + delta * r_d)
    h = RS * T * (1 + tau * (i_t + r_t) + delta * r_d)
    s = RS * (tau * (i_t + r_t) - phi0(tau, delta) - phir(tau, delta))
    cv = -RS * tau ** 2 * (i_tt + r_tt)
    num = (1 + delta * r_d - delta * tau * r_dt) ** 2
    den = 1 + 2 * delta * r_d + delta ** 2 * r_dd
    cp = cv + RS * num / den
    w = mp.sqrt(1000 * RS * T * (den + num * RS / cv))
    return P, h, s, cp, w


def density(T, P, rho):
    return mp.findroot(lambda d: props(T, d)[0] - F(P), F(rho))


# (T K, rho kg/m3): liquid, vapour and supercritical states.
STATES = [(300, 1100), (300, 1150), (400, 1050), (500, 5), (500, 950),
          (600, 40), (600, 800), (700, 50), (700, 400), (800, 10),
          (800, 600), (650, 300)]
# T, rho of the transport release's range.
TRANSPORT = [(280, 1105), (298.15, 1104.4), (350, 1080), (450, 1000),
             (500, 5), (600, 100), (650, 300), (700, 50), (700, 500),
             (800, 1), (800, 800), (643.85, 358)]


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    version = "python3-iapws %s, python3-mpmath %s" % (iapws.__version__,
                                                      mp.__version__)
    rows = []
    for T, rho in STATES:
        P, h, s, cp, w = props(T, rho)
        ref = D2O(T=T, rho=rho)
        rows.append("%s,%s,%s,%s,%s,%s,%s,%.10g,%.10g,%.10g" % (
            T, rho, mp.nstr(P, 17), mp.nstr(h, 17), mp.nstr(s, 17),
            mp.nstr(cp, 17), mp.nstr(w, 17), ref.P * 1000, ref.cp or 0,
            ref.w or 0))
    rho_amb = density(F("298.15"), F("101.325"), 1104)
    P, h, s, cp, w = props(F("298.15"), rho_amb)
    ambient = "298.15,%s,%s,%s,%s,%s,%s,0,0,0" % (
        mp.nstr(rho_amb, 17), mp.nstr(P, 17), mp.nstr(h, 17),
        mp.nstr(s, 17), mp.nstr(cp, 17), mp.nstr(w, 17))
    out = [
        "# Heavy water by the IAPS 1984 formulation (Hill, MacMillan and Lee,",
        "# 1982) as our class reduces it, evaluated with %s" % version,
        "# by tools/helmholtz-heavy-water-references.py: T K, rho kg/m3, p",
        "# kPa, h kJ/kg, s kJ/kg-K, cp kJ/kg-K, w m/s; p_2017 kPa, cp_2017",
        "# and w_2017 of python3-iapws's class D2O (IAPWS 2017, another",
        "# equation; 0: it finds two phases). The last row is the liquid at",
        "# 298.15 K and 101.325 kPa.",
        "T,rho,p,h,s,cp,w,p_2017,cp_2017,w_2017",
    ] + rows + [ambient]
    open(os.path.join(out_dir, "HeavyWaterProperties.csv"), "w").write(
        "\n".join(out) + "\n")

    rows = []
    for T, rho in TRANSPORT + [(298.15, float(rho_amb))]:
        # The same reduced temperature as our class's T/643.85.
        T_same = T * 643.847 / 643.85
        rows.append("%.17g,%.17g,%.12g,%.12g,%.12g,%.12g" % (
            T, rho, _D2O_Viscosity(rho, T), _D2O_ThCond(rho, T),
            _D2O_Viscosity(rho, T_same), _D2O_ThCond(rho, T_same)))
    out = [
        "# Viscosity Pa s and thermal conductivity W/m-K of heavy water at",
        "# T K and rho kg/m3 (IAPWS, revised release on the viscosity and",
        "# thermal conductivity of heavy water, 2007: reducing temperature",
        "# 643.847 K), from %s's _D2O_Viscosity" % version.split(",")[0],
        "# and _D2O_ThCond; the last row the liquid at 298.15 K and",
        "# 101.325 kPa of HeavyWaterProperties.csv. Written by",
        "# tools/helmholtz-heavy-water-references.py.",
        "T,rho,mu,k",
    ] + rows
    open(os.path.join(out_dir, "HeavyWaterTransport.csv"), "w").write(
        "\n".join(out) + "\n")

    out = [
        "# NASA Glenn ideal-gas heat capacity of D2O as in NasaGlennCp.csv",
        "# (shared/data/nasa-glenn-thermo.inp). Written by",
        "# tools/helmholtz-heavy-water-references.py.",
        "fluid,species,T_low,T_high,a1,a2,a3,a4,a5,a6,a7",
    ] + nasa_glenn_rows(data_dir, [("DeuteriumOxide", "D2O")])
    open(os.path.join(out_dir, "HeavyWaterNasaGlennCp.csv"), "w").write(
        "\n".join(out) + "\n")

    eos = load(data_dir, "DimethylEther", "Wu-JPCRD-2011")
    for a in eos["alpha0"]:
        if a["type"] == "IdealGasHelmholtzLead":
            a["a1"], a["a2"] = "-1.980968", "3.171094"
    dme = Fluid(eos)
    rows = []
    for T, P, rho in ((300, 101.325, 2), (400, 1000, 15), (250, 1000, 700)):
        delta = dme.delta_of(T, P, rho)
        rows.append("DimethylEther,h,%s,%s,%s" % (T, P,
                                                  mp.nstr(dme.h(T, delta), 15)))
    # SES36's h and s from the vapour at 300 K and 10 kPa.
    ses = Fluid(load(data_dir, "SES36", "Thol-2012"))
    d0 = ses.delta_of(300, 10, 0.8)
    for T, P, rho in ((400, 100, 6), (350, 3000, 1400), (500, 5000, 500)):
        delta = ses.delta_of(T, P, rho)
        rows.append("SES36,dh,%s,%s,%s" % (
            T, P, mp.nstr(ses.h(T, delta) - ses.h(300, d0), 15)))
        rows.append("SES36,ds,%s,%s,%s" % (
            T, P, mp.nstr(ses.s(T, delta) - ses.s(300, d0), 15)))
    out = [
        "# h kJ/kg of dimethyl ether at T K and P kPa: Wu, Zhou and Lemmon",
        "# (2011), terms of shared/data/coolprop-fluids (snapshot ea27c639)",
        "# with the paper's a1 = -1.980968 and a2 = 3.171094; dh kJ/kg and",
        "# ds kJ/kg-K of SES36 (Thol, Lemmon and Span 2012, the same files)",
        "# from its vapour at 300 K and 10 kPa; through",
        "# tools/helmholtz_terms.py at 30 digits. Written by",
        "# tools/helmholtz-heavy-water-references.py.",
        "fluid,property,T,P,value",
    ] + rows
    open(os.path.join(out_dir, "EthersCalls.csv"), "w").write(
        "\n".join(out) + "\n")


main()
