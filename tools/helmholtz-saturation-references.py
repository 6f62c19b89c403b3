#!/usr/bin/python3
# helmholtz-saturation-references.py - writes tests/properties/helmholtz/
# fluids/data/HelmholtzSaturation.csv: the phase equilibrium of each
# fluid's equation of state (equal pressure and equal Gibbs energy of the
# two phases) from near its triple point to 0.999 of its critical
# temperature, solved with python3-mpmath at 40 digits. The residual terms
# come from shared/data/coolprop-fluids (and helmholtz-extra for R22); the
# reducing point, molar mass and gas constant are those our fluid classes
# are given (FLUIDS below), so that the pressures are those of the same
# constants. Start values from the files' own ancillaries (for R22 those
# of its coolprop-fluids file). Propane has another equation in the
# files: its terms are written out below (OWN_TERMS). Water is python3-iapws's IAPWS-95
# saturation, checked against this script's equilibrium of the file's
# IAPWS-95 terms to 1e-10. Run once by hand.
# Usage: tools/helmholtz-saturation-references.py SHARED_DATA_DIR OUT_DIR
import json
import os
import sys

import mpmath as mp
import iapws
from iapws import IAPWS95

mp.mp.dps = 40

# fluid class, file (helmholtz-extra when it starts with "extra:"),
# equation key, TCC K, reducing density kg/m3, MW kg/kmol, R kJ/kmol-K,
# the lowest temperature K of the table
FLUIDS = [
    ("ammonia", "Ammonia", "TillnerRoth-DKV-1993", "405.4", "225",
     "17.03", "8.3144", "196"),
    ("n_heptane", "n-Heptane", "Span-IJT-2003B", "540.13",
     "100.202*2.315323", "100.202", "8.31451", "183"),
    ("n_octane", "n-Octane", "Span-IJT-2003B", "569.32",
     "1/0.004261275", "114.231", "8.31451", "216.9"),
    ("R134a", "R134a", "TillnerRoth-JPCRD-1994", "374.1799", "508",
     "102.032", "8.3144", "170.4"),
    ("R22", "extra:R22", "", "369.28", "520", "86.4686", "8.31451",
     "116.5"),
    ("R32", "R32", "TillnerRoth-JPCRD-1997", "351.255", "424", "52.024",
     "8.3144", "137"),
    ("R124", "R124", "deVries-ICR-1995", "395.425", "560", "136.475",
     "8.314471", "100.5"),
    ("methane", "Methane", "Setzmann-JPCRD-1991", "190.564",
     "1/0.0061477929423337", "16.043", "8.3144", "91"),
    ("ethane", "Ethane", "Buecker-JPCRD-2006", "305.3221", "1/0.0048501309535357",
     "30.07", "8.3144", "91"),
    ("nitrogen", "Nitrogen", "Span-JPCRD-2000", "126.192",
     "11.1839*28.0134", "28.0134", "8.31451", "63.5"),
    ("argon", "Argon", "Tegeler-JPCRD-1999", "150.687", "1/0.0018670649738611",
     "39.948", "8.31451", "84"),
    ("carbon_dioxide", "CarbonDioxide", "Span-JPCRD-1996", "304.128",
     "1/0.0021385799828914", "44.01", "8.3144", "216.6"),
    ("R23", "R23", "Penoncello-JPCRD-2003", "299.293", "7.52*70.01385",
     "70.01385", "8.314472", "118.1"),
    ("R125", "R125", "Lemmon-JPCRD-2005", "339.173", "4.779*120.0214",
     "120.0214", "8.314472", "172.6"),
    # The file holds another equation of propane (Lemmon et al. 2009):
    # the residual terms are those of OWN_TERMS, the file gives only
    # start values.
    ("propane", "own:n-Propane", "", "369.825", "1/0.00457665903890160183",
     "44.09562", "8.31434", "85.6"),
]
# Residual terms (n, t, d, l): n tau^t delta^d exp(-delta^l), l = 0 for
# none. Propane: Miyamoto and Watanabe, Int. J. Thermophys. 21 (2000)
# 1045.
OWN_TERMS = {
    "n-Propane": [
        (n, t, d, 0 if k < 8 else 1 if k < 13 else 2 if k < 16 else 3)
        for k, (n, t, d) in enumerate(zip(
            ["0.2698378", "-1.339252", "-0.02273858", "0.2414973",
             "-0.03321461", "0.002203323", "5.935588e-5", "-1.137457e-6",
             "-2.379299", "2.337373", "0.001242344", "-0.007352787",
             "0.001965751", "-0.1402666", "-0.0209336", "-2.475221e-4",
             "-0.01482723", "-0.01303038", "3.63467e-5"],
            ["-0.25", "1.5", "-0.75", "0", "1.25", "1.5", "0.5", "2.5",
             "1.5", "1.75", "-0.25", "3", "3", "4", "2", "-1", "2", "19",
             "5"],
            [1, 1, 2, 2, 3, 5, 8, 8, 3, 3, 8, 5, 6, 1, 5, 7, 2, 3, 15]))
    ],
}
FRACTIONS = ["0.6", "0.7", "0.8", "0.9", "0.95", "0.99", "0.999"]


def number(text):
    """A constant as written, "a", "a*b" or "1/a"."""
    if "*" in text:
        a, b = text.split("*")
        return mp.mpf(a) * mp.mpf(b)
    if "/" in text:
        a, b = text.split("/")
        return mp.mpf(a) / mp.mpf(b)
    return mp.mpf(text)


def load(data_dir, file, key):
    if file.startswith("own:"):
        other = os.path.join(data_dir, "coolprop-fluids", file[4:] + ".json")
        terms = [(n, t, d, l, 0, 0, 0, 0, 0)
                 for n, t, d, l in OWN_TERMS[file[4:]]]
        return {"own_terms": terms}, json.load(open(other))["ANCILLARIES"]
    if file.startswith("extra:"):
        path = os.path.join(data_dir, "helmholtz-extra", file[6:] + ".json")
        # Start values from the ancillaries of the same fluid's other file.
        other = os.path.join(data_dir, "coolprop-fluids", file[6:] + ".json")
        return json.load(open(path)), json.load(open(other))["ANCILLARIES"]
    path = os.path.join(data_dir, "coolprop-fluids", file + ".json")
    fluid = json.load(open(path))
    for eos in fluid["EOS"]:
        if eos["BibTeX_EOS"] == key:
            return eos, fluid["ANCILLARIES"]
    raise SystemExit("no equation %s in %s" % (key, path))


def residual_terms(eos):
    """(n, t, d, l, m, eta, eps, beta, gamma) per term: n tau^t delta^d
    exp(-delta^l) exp(-tau^m) exp(-eta (delta-eps)^2 - beta (tau-gamma)^2),
    l = 0 or m = 0 meaning no such factor; and the non-analytic terms
    apart."""
    if "own_terms" in eos:
        return [tuple(mp.mpf(x) for x in term)
                for term in eos["own_terms"]], []
    if "residual_part" in eos:
        return [tuple(mp.mpf(x) for x in (t["n"], t["t"], t["d"],
                                          t.get("c", 0), 0, 0, 0, 0, 0))
                for t in eos["residual_part"]["terms"]], []
    terms = []
    non_analytic = []
    for part in eos["alphar"]:
        kind = part["type"]
        n = len(part["n"])
        if kind == "ResidualHelmholtzPower":
            terms += [(part["n"][i], part["t"][i], part["d"][i],
                       part["l"][i], 0, 0, 0, 0, 0) for i in range(n)]
        elif kind == "ResidualHelmholtzGaussian":
            terms += [(part["n"][i], part["t"][i], part["d"][i], 0, 0,
                       part["eta"][i], part["epsilon"][i], part["beta"][i],
                       part["gamma"][i]) for i in range(n)]
        elif kind == "ResidualHelmholtzLemmon2005":
            terms += [(part["n"][i], part["t"][i], part["d"][i],
                       part["l"][i], part["m"][i], 0, 0, 0, 0)
                      for i in range(n)]
        elif kind == "ResidualHelmholtzNonAnalytic":
            non_analytic += [tuple(mp.mpf(part[k][i]) for k in (
                "n", "a", "b", "beta", "A", "B", "C", "D"))
                for i in range(n)]
        else:
            raise SystemExit("term kind %s" % kind)
    return [tuple(mp.mpf(x) for x in term) for term in terms], non_analytic


def non_analytic_value(terms, tau, delta):
    """Span and Wagner's n Delta^b delta psi, Delta = theta^2 + B
    ((delta-1)^2)^a, theta = 1 - tau + A ((delta-1)^2)^(1/(2 beta)),
    psi = exp(-C (delta-1)^2 - D (tau-1)^2)."""
    d2 = (delta - 1) ** 2
    total = mp.mpf(0)
    for n, a, b, beta, A, B, C, D in terms:
        theta = 1 - tau + A * d2 ** (1 / (2 * beta))
        Delta = theta ** 2 + B * d2 ** a
        total += n * Delta ** b * delta * mp.exp(-C * d2 - D * (tau - 1) ** 2)
    return total


def make_phir(terms, non_analytic):
    def parts(tau, delta):
        value = mp.mpf(0)
        d_delta = mp.mpf(0)
        for n, t, d, l, m, eta, eps, beta, gamma in terms:
            term = n * tau ** t * delta ** d
            slope = d / delta
            if l:
                term *= mp.exp(-delta ** l)
                slope -= l * delta ** (l - 1)
            if m:
                term *= mp.exp(-tau ** m)
            if eta or beta:
                term *= mp.exp(-eta * (delta - eps) ** 2 -
                               beta * (tau - gamma) ** 2)
                slope -= 2 * eta * (delta - eps)
            value += term
            d_delta += term * slope
        if non_analytic:
            value += non_analytic_value(non_analytic, tau, delta)
            d_delta += mp.diff(
                lambda d: non_analytic_value(non_analytic, tau, d), delta)
        return value, d_delta
    return parts


def ancillary(anc, T):
    # Another equation's ancillary may end below our critical point.
    T = min(T, mp.mpf(anc["T_r"]) * mp.mpf("0.9995"))
    theta = 1 - T / mp.mpf(anc["T_r"])
    s = mp.fsum(mp.mpf(n) * theta ** mp.mpf(t)
                for n, t in zip(anc["n"], anc["t"]))
    if anc["type"] == "rhoLnoexp":
        return mp.mpf(anc["reducing_value"]) * (1 + s)
    if anc.get("using_tau_r"):
        s *= mp.mpf(anc["T_r"]) / T
    return mp.mpf(anc["reducing_value"]) * mp.exp(s)


def starts(anc, T, rhoc_molar):
    """Start values (delta', delta'') from a file's ancillaries."""
    dl = ancillary(anc["rhoL"], T) / rhoc_molar
    dv = ancillary(anc["rhoV"], T) / rhoc_molar
    return dl, dv


def equilibrium(parts, anc, Tc, rhoc, mw, r, T):
    """(p kPa, rho' and rho'' kg/m3) of the equation at T."""
    tau = Tc / T

    def JK(delta):
        phir, phir_d = parts(tau, delta)
        return (delta * (1 + delta * phir_d),
                delta * phir_d + phir + mp.log(delta))

    def equations(dl, ln_dv):
        jl, kl = JK(dl)
        jv, kv = JK(mp.exp(ln_dv))
        return [jl / jv - 1, kl - kv]

    dl, dv = starts(anc, T, rhoc / mw * 1000)  # ancillaries in mol/m3
    dl, ln_dv = mp.findroot(equations, (dl, mp.log(dv)))
    dv = mp.exp(ln_dv)
    if not dl > dv * mp.mpf("1.01"):
        raise SystemExit("trivial solution at %s K" % T)
    return JK(dv)[0] * rhoc * r / mw * T, dl * rhoc, dv * rhoc


def temperatures(t_low, Tc):
    return [mp.mpf(t_low)] + [mp.mpf(f) * Tc for f in FRACTIONS
                              if mp.mpf(f) * Tc > mp.mpf(t_low)]


def row(cls, T, p, rho_l, rho_v):
    return "%s,%s,%s,%s,%s" % (cls, mp.nstr(T, 12), mp.nstr(p, 16),
                               mp.nstr(rho_l, 16), mp.nstr(rho_v, 16))


def water_rows(data_dir):
    """IAPWS-95 saturation of python3-iapws, each state checked against
    this script's own equilibrium of the file's IAPWS-95 terms."""
    eos, anc = load(data_dir, "Water", "Wagner-JPCRD-2002")
    parts = make_phir(*residual_terms(eos))
    Tc, rhoc = mp.mpf("647.096"), mp.mpf(322)
    mw, r = mp.mpf("18.015268"), mp.mpf("8.314371357587")
    rows = []
    for T in temperatures("273.16", Tc):
        T = mp.mpf(mp.nstr(T, 12))
        sat = IAPWS95(T=float(T), x=0.5)
        ours = (mp.mpf(sat.P) * 1000, mp.mpf(sat.Liquid.rho),
                mp.mpf(sat.Gas.rho))
        check = equilibrium(parts, anc, Tc, rhoc, mw, r, T)
        for a, b in zip(ours, check):
            if abs(a / b - 1) > mp.mpf("1e-10"):
                raise SystemExit("water at %s K: iapws %s, mpmath %s" %
                                 (T, a, b))
        rows.append(row("water", T, *ours))
    return rows


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    rows = []
    for cls, file, key, tc, rhoc, mw, r, t_low in FLUIDS:
        eos, anc = load(data_dir, file, key)
        Tc, rhoc, mw, r = (number(x) for x in (tc, rhoc, mw, r))
        parts = make_phir(*residual_terms(eos))
        for T in temperatures(t_low, Tc):
            rows.append(row(cls, T, *equilibrium(parts, anc, Tc, rhoc, mw,
                                                 r, T)))
    rows += water_rows(data_dir)
    out = [
        "# Phase equilibrium of the equations of state of our Helmholtz",
        "# fluids: equal pressure and equal Gibbs energy, J(d') = J(d''),",
        "# K(d') = K(d'') with J = d (1 + d phir_d), K = d phir_d + phir +",
        "# ln d, solved with python3-mpmath %s at 40 digits by" %
        mp.__version__,
        "# tools/helmholtz-saturation-references.py. Residual terms of",
        "# shared/data/coolprop-fluids (snapshot ea27c639): ammonia",
        "# Tillner-Roth et al. (1993), n-heptane and n-octane Span and",
        "# Wagner (2003), R134a Tillner-Roth and Baehr (1994), R32",
        "# Tillner-Roth and Yokozeki (1997), R124 de Vries et al. (1995),",
        "# methane Setzmann and Wagner (1991), ethane Buecker and Wagner",
        "# (2006), nitrogen Span et al. (2000), argon Tegeler et al. (1999);",
        "# carbon dioxide Span and Wagner (1996); R22 Wagner, Marx and Pruss",
        "# (1993) of shared/data/helmholtz-extra; R23 Penoncello et al.",
        "# (2003); R125 Lemmon and Jacobsen (2005); propane (Miyamoto and",
        "# Watanabe 2000) from the terms the script lists.",
        "# Water: IAPWS-95 saturation of python3-iapws %s, checked against" %
        iapws.__version__,
        "# the same equilibrium of the IAPWS-95 terms to 1e-10.",
        "# Reducing point, molar mass and gas constant as our fluid classes",
        "# are given them. T K, p kPa, saturated liquid and vapour density",
        "# kg/m3.",
        "fluid,T,p,rho_liq,rho_vap",
    ] + rows
    open(os.path.join(out_dir, "HelmholtzSaturation.csv"), "w").write(
        "\n".join(out) + "\n")


if __name__ == "__main__":
    main()
