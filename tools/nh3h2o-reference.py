#!/usr/bin/python3
# nh3h2o-reference.py - writes tests/properties/data/NH3H2OReference.csv
# with python3-iapws (Debian package; run once, the tests read only the CSV):
#   psat rows: pure-fluid vapour pressures, water by IAPWS-95
#     (iapws.IAPWS95), ammonia by Tillner-Roth et al. 1993 (iapws.ammonia.NH3);
#   state rows: single-phase ammonia-water states of the IAPWS G4-01 mixture
#     formulation (iapws.ammonia.H2ONH3: its _phi0 and _phir, combined as its
#     _prop does, from T, density and mole fraction): the density of the liquid or vapour root at the
#     given T and P is found by bisection on its pressure, then h, s, u.
# Columns: kind,x_mass,T_K,P_kPa,rho_kg_m3,h_kJ_kg,s_kJ_kgK,u_kJ_kg
import sys

import iapws
from iapws import IAPWS95
from iapws.ammonia import NH3, H2ONH3

M_W = 18.015268
M_A = 17.03026


def mole(w):
    return (w / M_A) / (w / M_A + (1 - w) / M_W)


def bisect(f, a, b):
    fa = f(a)
    for _ in range(200):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def prop(mix, rho, T, x):
    # H2ONH3._prop's P, h, s and u, without its fugacities (which overflow
    # at some of the densities the bisection passes).
    M = (1 - x) * IAPWS95.M + x * NH3.M
    R = 8.314471 / M
    p0 = mix._phi0(rho, T, x)
    pr = mix._phir(rho, T, x)
    d, t0, t = pr["delta"], p0["tau"], pr["tau"]
    ht = t0 * p0["fiot"] + t * pr["firt"]
    return {"P": (1 + d * pr["fird"]) * R * T * rho / 1000,
            "u": R * T * ht,
            "s": R * (ht - p0["fio"] - pr["fir"]),
            "h": R * T * (1 + d * pr["fird"] + ht)}


def main(out):
    mix = H2ONH3()
    rows = []
    for T in range(280, 501, 20):
        rows.append(("psat_water", 0.0, T, IAPWS95(T=T, x=0).P * 1000))
    for T in range(240, 401, 20):
        rows.append(("psat_ammonia", 1.0, T, NH3(T=T, x=0).P * 1000))
    # Vapour only: the module's liquid mixtures are far off (it reduces
    # mass densities with mole fractions; 30 % ammonia at 300 K comes out
    # near 710 kg/m3 against about 890 measured), its vapours are not.
    states = []
    for w in (0.3, 0.5, 0.7):
        x = mole(w)
        for T, P in ((480.0, 300.0), (520.0, 300.0), (560.0, 1000.0),
                     (600.0, 2000.0)):
            f = lambda rho: prop(mix, rho, T, x)["P"] * 1000 - P
            rho = bisect(f, 0.01, 30.0)
            p = prop(mix, rho, T, x)
            states.append(("vapour", w, T, P, rho, p["h"], p["s"], p["u"]))
    with open(out, "w") as f:
        f.write("# Made by tools/nh3h2o-reference.py with python3-iapws %s.\n"
                % iapws.__version__)
        f.write("kind,x_mass,T_K,P_kPa,rho_kg_m3,h_kJ_kg,s_kJ_kgK,u_kJ_kg\n")
        for kind, w, T, P in rows:
            f.write("%s,%.1f,%.2f,%.9g,,,,\n" % (kind, w, T, P))
        for kind, w, T, P, rho, h, s, u in states:
            f.write("%s,%.1f,%.2f,%.9g,%.9g,%.9g,%.9g,%.9g\n"
                    % (kind, w, T, P, rho, h, s, u))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1
         else "tests/properties/data/NH3H2OReference.csv")
