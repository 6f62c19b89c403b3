#!/usr/bin/python3
# real-fluid-checks.py - writes tests/properties/data/RealFluidChecks.csv,
# the check rows of real fluids against the equations they name, each
# evaluated here from the paper's own coefficients and constants:
#   D5                Colonna et al., Fluid Phase Equilib. 244 (2006) 193
#   n-hexane and      Span and Wagner, Int. J. Thermophys. 24 (2003) 41
#   n-pentane
#   m-xylene          Zhou et al., J. Phys. Chem. Ref. Data 41 (2012)
#                     023103
#   dimethylcarbonate Zhou et al., J. Phys. Chem. Ref. Data 40 (2011)
#                     043106
#   R23               Penoncello et al., J. Phys. Chem. Ref. Data 32
#                     (2003) 1473
#   R125              Lemmon and Jacobsen, J. Phys. Chem. Ref. Data 34
#                     (2005) 69
#   R227ea            Lemmon and Span, J. Chem. Eng. Data 60 (2015) 3745
#   R1243zf           Akasaka et al., Int. J. Thermophys. (2025)
#   R123              Younglove and McLinden, J. Phys. Chem. Ref. Data 23
#                     (1994) 731, in the file's Helmholtz form
#   Helium            Ortiz-Vega et al., J. Phys. Chem. Ref. Data (2019)
# (their terms and reducing constants from shared/data/coolprop-fluids),
# and the 1984 steam tables (Haar, Gallagher and Kell, NBS/NRC Steam
# Tables 1984: base function, 40 residual terms, ideal gas), written out
# below with the printed coefficients. python3-mpmath at 30 digits;
# python3-iapws (IAPWS-95) only for the comment column that says how far
# the 1984 formulation itself lies from the newer one.
# Run once by hand; the test reads only the CSV file.
# Usage: PYTHONPATH=/usr/lib/python3/dist-packages \
#   tools/real-fluid-checks.py SHARED_DATA_DIR OUT_FILE
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, ancillaries, ancillary, load  # noqa: E402

mp.mp.dps = 30

# ------------------------------------------------ 1984 steam tables
HGK_R = mp.mpf("0.461522")  # J/g-K
HGK_T0 = mp.mpf("647.073")  # K
HGK_B = {0: "0.7478629", 3: "0.007159876", 5: "-0.003528426"}
HGK_B_LN = mp.mpf("-0.3540782")
HGK_BB = {0: "1.1278334", 1: "-0.5944001", 2: "-5.010996", 4: "0.63684256"}
HGK_G = [
    "-530.62968529023", "2274.4901424408", "787.79333020687",
    "-69.830527374994", "17863.832875422", "-39514.731563338",
    "33803.884280753", "-13855.050202703", "-256374.3661326",
    "482125.75981415", "-341830.1696966", "122231.56417448",
    "1179743.3655832", "-2173481.0110373", "1082995.216862",
    "-254419.98064049", "-3137777.4947767", "5291191.0757704",
    "-1380257.7177877", "-251099.14369001", "4656182.6115608",
    "-7275277.3275387", "417742.46148294", "1401635.8244614",
    "-3155523.1392127", "4792966.6384584", "409126.64781209",
    "-1362636.9388386", "696252.20862664", "-1083490.0096447",
    "-227228.27401688", "383654.8600066", "6883.3257944332",
    "21757.245522644", "-2662.794482977", "-70730.418082074",
    "-0.225", "-1.68", "0.055", "-93.0"]
# k_i and l_i of g_i/k_i (T0/T)^l_i (1 - exp(-rho))^k_i, i = 1..36.
HGK_K = [1] * 4 + [2] * 4 + [3] * 4 + [4] * 4 + [5] * 4 + [6] * 4 + \
    [7] * 4 + [9] * 4 + [3, 3, 1, 5]
HGK_L = [1, 2, 4, 6] * 8 + [0, 3, 3, 3]
# g_i delta^l exp(-alpha delta^k - beta tau^2), i = 37..40.
HGK_GAUSS = [(0, 2, "0.319", 640, 34, 20000), (2, 2, "0.319", 640, 40, 20000),
             (0, 2, "0.319", "641.6", 30, 40000), (0, 4, "1.55", 270, 1050, 25)]
HGK_C = [
    "19.730271018", "20.9662681977", "-0.483429455355", "6.05743189245",
    "22.56023885", "-9.87532442", "-4.3135538513", "0.458155781",
    "-0.047754901883", "0.0041238460633", "-2.7929052852E-4",
    "1.4481695261E-5", "-5.6473658748E-7", "1.6200446E-8",
    "-3.303822796E-10", "4.51916067368E-12", "-3.70734122708E-14",
    "1.37546068238E-16"]


def hgk_a(T, rho):
    """A/RT of the 1984 formulation at T K and rho g/cm3."""
    f = mp.mpf
    v = HGK_T0 / T
    b = HGK_B_LN * mp.log(T / HGK_T0) + sum(f(c) * v ** j
                                            for j, c in HGK_B.items())
    B = sum(f(c) * v ** j for j, c in HGK_BB.items())
    y = rho * b / 4
    x = 1 - y
    # alpha = 11, beta = 133/3, gamma = 7/2.
    base = (-mp.log(x) - f(130) / 3 / x + f(169) / 6 / x ** 2 +
            4 * y * (B / b - f(7) / 2) + f(91) / 6 +
            mp.log(rho * HGK_R * T / f("0.101325")))
    one_e = 1 - mp.exp(-rho)
    res = sum(f(g) / k * v ** l * one_e ** k
              for g, k, l in zip(HGK_G[:36], HGK_K, HGK_L))
    for g, (l, k, rj, tj, alpha, beta) in zip(HGK_G[36:], HGK_GAUSS):
        d = rho / f(rj) - 1
        t = T / f(tj) - 1
        res += f(g) * d ** l * mp.exp(-alpha * d ** k - beta * t * t)
    c = [f(x) for x in HGK_C]
    t = T / 100
    ideal = -(c[0] / t + c[1]) * mp.log(t) - sum(
        c[i - 1] * t ** (i - 6) for i in range(3, 19))
    return base + res / (HGK_R * T) + ideal - 1


def hgk_props(T, rho):
    """P MPa, cp kJ/kg-K and w m/s at T K, rho g/cm3."""
    T, rho = mp.mpf(T), mp.mpf(rho)
    a_r = mp.diff(lambda r: hgk_a(T, r), rho)
    a_rr = mp.diff(lambda r: hgk_a(T, r), rho, 2)
    a_t = mp.diff(lambda t: hgk_a(t, rho), T)
    a_tt = mp.diff(lambda t: hgk_a(t, rho), T, 2)
    a_tr = mp.diff(lambda t: mp.diff(lambda r: hgk_a(t, r), rho), T)
    R = HGK_R
    P = rho * rho * R * T * a_r
    dPdr = R * T * (2 * rho * a_r + rho * rho * a_rr)
    dPdT = rho * rho * R * (a_r + T * a_tr)
    cv = -R * (2 * T * a_t + T * T * a_tt)
    cp = cv + T * dPdT ** 2 / (rho ** 2 * dPdr)
    w = mp.sqrt(1000 * (dPdr + T * dPdT ** 2 / (rho ** 2 * cv)))
    return {"P": P, "cp": cp, "cv": cv, "w": w, "rho": rho * 1000}


def hgk_at(T, P_kpa, rho_guess):
    """The properties at T K and P kPa, from rho_guess kg/m3."""
    P = mp.mpf(P_kpa) / 1000
    rho = mp.findroot(lambda r: hgk_props(T, r)["P"] - P,
                      mp.mpf(rho_guess) / 1000)
    return hgk_props(T, rho)


# ------------------------------------------------ Helmholtz fluids
# our fluid name, file, equation, rows (property, inputs)
HELMHOLTZ = [
    ("D5", "D5", "Colonna-FPE-2006",
     [("density", ("T", 302), ("P", 100)),
      ("pressure", ("T", 500), ("x", 0)),
      ("soundspeed", ("T", 400), ("P", 1000)),
      ("soundspeed", ("T", 625), ("P", 1300))]),
    ("n-Hexane", "n-Hexane", "Span-IJT-2003B",
     [("density", ("T", 300), ("P", 1000)),
      ("pressure", ("T", 400), ("x", 0)),
      # Its ideal part (Aly-Lee) is not ours: densities only.
      ("density", ("T", 450), ("P", 500))]),
    ("n-Pentane", "n-Pentane", "Span-IJT-2003B",
     [("density", ("T", 300), ("P", 1000)),
      ("pressure", ("T", 400), ("x", 0)),
      ("density", ("T", 420), ("P", 500))]),
    ("m-Xylene", "m-Xylene", "Zhou-JPCRD-2012",
     [("density", ("T", 350), ("P", 1000)),
      ("pressure", ("T", 500), ("x", 0)),
      ("soundspeed", ("T", 300), ("P", 1000))]),
    ("DimethylCarbonate", "DimethylCarbonate", "Zhou-JPCRD-2011",
     [("density", ("T", 350), ("P", 1000)),
      ("pressure", ("T", 450), ("x", 0)),
      ("soundspeed", ("T", 300), ("P", 1000))]),
    # Liquid, saturation, vapour and supercritical states; h and s where
    # the file's ideal part has our reference state (IIR).
    ("R23", "R23", "Penoncello-JPCRD-2003",
     [("density", ("T", 254), ("P", 3000)),
      ("soundspeed", ("T", 254), ("P", 3000)),
      ("pressure", ("T", 200), ("x", 0)),
      ("density", ("T", 280), ("P", 1500)),
      ("density", ("T", 302), ("P", 5000)),
      ("density", ("T", 310), ("P", 6000)),
      ("enthalpy", ("T", 280), ("P", 1500)),
      ("entropy", ("T", 254), ("P", 3000))]),
    ("R125", "R125", "Lemmon-JPCRD-2005",
     [("density", ("T", 280), ("P", 2000)),
      ("soundspeed", ("T", 280), ("P", 2000)),
      ("pressure", ("T", 250), ("x", 0)),
      ("cp", ("T", 300), ("P", 500)),
      ("density", ("T", 345), ("P", 4500)),
      ("enthalpy", ("T", 300), ("P", 500)),
      ("entropy", ("T", 280), ("P", 2000))]),
    ("R227ea", "R227EA", "Lemmon-JCED-2016-365227",
     [("density", ("T", 300), ("P", 1000)),
      ("soundspeed", ("T", 300), ("P", 1000)),
      ("pressure", ("T", 320), ("x", 0)),
      ("density", ("T", 330), ("P", 300)),
      ("density", ("T", 380), ("P", 3500))]),
    ("R1243zf", "R1243zf", "Akasaka-IJT-2025-R1243zf",
     [("density", ("T", 300), ("P", 1500)),
      ("soundspeed", ("T", 300), ("P", 1500)),
      ("pressure", ("T", 330), ("x", 0)),
      ("soundspeed", ("T", 330), ("P", 500)),
      ("density", ("T", 390), ("P", 4500)),
      ("enthalpy", ("T", 330), ("P", 500)),
      ("entropy", ("T", 300), ("P", 1500))]),
    ("R123", "R123", "Younglove-JPCRD-1994",
     [("density", ("T", 300), ("P", 1000)),
      ("soundspeed", ("T", 300), ("P", 1000)),
      ("pressure", ("T", 350), ("x", 0)),
      ("density", ("T", 400), ("P", 500)),
      ("density", ("T", 480), ("P", 5000))]),
    ("Helium", "Helium", "OrtizVega-JPCRD-2019",
     [("density", ("T", 4), ("P", 200)),
      ("soundspeed", ("T", 4), ("P", 200)),
      ("pressure", ("T", 3.5), ("x", 0)),
      ("density", ("T", 4), ("P", 50)),
      ("density", ("T", 10), ("P", 1000)),
      ("density", ("T", 300), ("P", 100000))]),
]
KEY = {"density": "rho", "soundspeed": "w", "cp": "cp", "cv": "cv",
       "enthalpy": "h", "entropy": "s"}


def helmholtz_rows(data_dir):
    rows = []
    for name, file, key, checks in HELMHOLTZ:
        eos = dict(load(data_dir, file, key))
        if all(prop != "soundspeed" for prop, _, _ in checks):
            eos["alpha0"] = []
        f = Fluid(eos)
        anc = ancillaries(data_dir, file)
        M = f.M
        for prop, (c1, x1), (c2, x2) in checks:
            T = mp.mpf(x1)
            if T >= f.Tc:  # supercritical: from the critical density
                delta = f.delta_of(T, mp.mpf(x2), f.rho_crit)
                rows.append((name, prop, c1, x1, c2, x2,
                             f.props(T, delta)[KEY[prop]], "1E-6", key))
                continue
            rho_l = ancillary(anc["rhoL"], T, M)
            rho_v = ancillary(anc["rhoV"], T, M)
            if c2 == "x":
                dl, dv = f.saturation(T, rho_l, rho_v)
                value = f.p(T, dl)
            else:
                P = mp.mpf(x2)
                p_sat = ancillary(anc["pS" if "pS" in anc else "pV"], T, M)
                start = rho_l if P > p_sat else rho_v
                delta = f.delta_of(T, P, start)
                value = (delta * f.rho_crit if prop == "density" else
                         f.props(T, delta)[KEY[prop]])
            rows.append((name, prop, c1, x1, c2, x2, value, "1E-6",
                         key))
    return rows


# (property, T K, P kPa, start density kg/m3, tolerance); the 1984
# formulation's own cp lies 1.6 to 6 % below IAPWS-95's in the vapour
# near saturation, its sound speed 3 to 9 % off at 900 MPa. Near the
# critical point cp is the equation's, not a difference of two states
# whose densities the solver finds to a pressure tolerance.
STEAM = [
    ("cp", 400, 200, 1.1, "1E-5"),
    ("cp", 460, 1000, 5.0, "1E-5"),
    ("cp", 400, 245, 1.36, "1E-5"),
    ("soundspeed", 400, 200, 1.1, "1E-5"),
    ("soundspeed", 650, 22500, 221, "1E-5"),
    ("cp", 650, 22500, 221, "1E-5"),
    ("cp", 647.5, 22500, 436, "1E-5"),
    ("cp", 640, 20500, 492, "1E-5"),
    ("soundspeed", 300, 900000, 1226, "1E-5"),
    ("soundspeed", 1000, 900000, 904, "1E-5"),
    ("density", 400, 990000, 1186, "1E-6"),
    ("density", 1273, 990000, 829, "1E-6"),
    ("soundspeed", 700, 990000, 1058, "1E-5"),
    ("cp", 700, 990000, 1058, "1E-5"),
    # cv differences u at the state's volume over 0.1 K.
    ("cv", 700, 990000, 1058, "1E-3"),
    ("cv", 1200, 990000, 848, "1E-3"),
]
# IAPWS-95 itself where the 1984 formulation lies close to it: (property,
# T K, P kPa, tolerance), the tolerance about three times their distance.
STEAM_IAPWS95 = [
    ("soundspeed", 400, 200, "3E-3"),
    ("soundspeed", 300, 10000, "3E-3"),
    ("cp", 300, 10000, "2E-3"),
    ("density", 400, 990000, "1E-3"),
]
# (T K, P kPa, start density kg/m3): the pressure of the state at T and
# the volume the formulation gives there.
STEAM_TV = [(700, 990000, 1058), (1200, 990000, 848), (650, 22500, 221)]


def steam_rows():
    import iapws
    rows = []
    for names in (["Steam_NBS"], ["Water", "Steam"]):
        cases = STEAM if names == ["Steam_NBS"] else STEAM[:2]
        for i, (prop, T, P, guess, tol) in enumerate(cases):
            name = names[i % len(names)]
            p = hgk_at(T, P, guess)
            value = p[KEY[prop]]
            ref = iapws.IAPWS95(T=T, P=P / 1000.0)
            other = {"cp": ref.cp, "cv": ref.cv, "soundspeed": ref.w,
                     "density": ref.rho}[prop]
            note = "1984 tables; IAPWS-95 %+.2f %%" % (
                100 * (other / float(value) - 1))
            rows.append((name, prop, "T", T, "P", P, value, tol, note))
    for prop, T, P, tol in STEAM_IAPWS95:
        ref = iapws.IAPWS95(T=T, P=P / 1000.0)
        value = {"cp": ref.cp, "soundspeed": ref.w, "density": ref.rho}[prop]
        rows.append(("Steam_NBS", prop, "T", T, "P", P, mp.mpf(value), tol,
                     "IAPWS-95 (python3-iapws %s)" % iapws.__version__))
    for T, P, guess in STEAM_TV:
        v = 1 / hgk_at(T, P, guess)["rho"]
        rows.append(("Steam_NBS", "pressure", "T", T, "v", mp.nstr(v, 15),
                     P, "1E-7", "1984 tables"))
    return rows


def main():
    data_dir, out = sys.argv[1], sys.argv[2]
    lines = [
        "# Real fluids against the equations they name, each evaluated by",
        "# tools/real-fluid-checks.py from the paper's own coefficients and",
        "# constants (python3-mpmath, 30 digits): D5 Colonna et al. 2006,",
        "# n-hexane and n-pentane Span and Wagner 2003, m-xylene Zhou et al.",
        "# 2012, dimethyl carbonate Zhou et al. 2011, R23 Penoncello et al.",
        "# 2003, R125 Lemmon and Jacobsen 2005, R227ea Lemmon and Span 2015,",
        "# R1243zf Akasaka et al. 2025, R123 Younglove and McLinden 1994,",
        "# helium Ortiz-Vega et al. 2019",
        "# (shared/data/coolprop-fluids); Water, Steam and Steam_NBS the 1984",
        "# steam tables of Haar, Gallagher and Kell, whose distance from",
        "# IAPWS-95 (python3-iapws) the last column gives; the rows whose",
        "# source is IAPWS-95 compare with it where the two lie close.",
        "# Units: T K, P kPa, density kg/m3, pressure kPa, cp and cv",
        "# kJ/kg-K, soundspeed m/s, v m3/kg; enthalpy kJ/kg and entropy",
        "# kJ/kg-K on the IIR reference state; x = 0 asks the saturated",
        "# liquid. tol is relative.",
        "fluid,property,in1,value1,in2,value2,value,tol,source",
    ]
    for r in helmholtz_rows(data_dir) + steam_rows():
        lines.append("%s,%s,%s,%s,%s,%s,%s,%s,%s" % (
            r[0], r[1], r[2], r[3], r[4], r[5], mp.nstr(r[6], 12), r[7],
            r[8]))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
