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
# of its coolprop-fluids file). Run once by hand.
# Usage: tools/helmholtz-saturation-references.py SHARED_DATA_DIR OUT_DIR
import json
import os
import sys

import mpmath as mp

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
]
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
    l = 0 or m = 0 meaning no such factor."""
    if "residual_part" in eos:
        return [(t["n"], t["t"], t["d"], t.get("c", 0), 0, 0, 0, 0, 0)
                for t in eos["residual_part"]["terms"]]
    terms = []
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
        else:
            raise SystemExit("term kind %s" % kind)
    return [tuple(mp.mpf(x) for x in term) for term in terms]


def make_phir(terms):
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


def main():
    data_dir, out_dir = sys.argv[1], sys.argv[2]
    rows = []
    for cls, file, key, tc, rhoc, mw, r, t_low in FLUIDS:
        eos, anc = load(data_dir, file, key)
        Tc, rhoc, mw, r = (number(x) for x in (tc, rhoc, mw, r))
        parts = make_phir(residual_terms(eos))
        rho_scale = rhoc / mw * 1000  # the ancillaries are in mol/m3
        temps = [mp.mpf(t_low)] + [mp.mpf(f) * Tc for f in FRACTIONS
                                   if mp.mpf(f) * Tc > mp.mpf(t_low)]
        for T in temps:
            tau = Tc / T

            def JK(delta):
                phir, phir_d = parts(tau, delta)
                return (delta * (1 + delta * phir_d),
                        delta * phir_d + phir + mp.log(delta))

            def equations(dl, ln_dv):
                jl, kl = JK(dl)
                jv, kv = JK(mp.exp(ln_dv))
                return [jl / jv - 1, kl - kv]

            dl, dv = starts(anc, T, rho_scale)
            dl, ln_dv = mp.findroot(equations, (dl, mp.log(dv)))
            dv = mp.exp(ln_dv)
            if not dl > dv * mp.mpf("1.01"):
                raise SystemExit("trivial solution %s %s" % (cls, T))
            p = JK(dv)[0] * rhoc * r / mw * T  # kPa
            rows.append("%s,%s,%s,%s,%s" % (
                cls, mp.nstr(T, 12), mp.nstr(p, 16), mp.nstr(dl * rhoc, 16),
                mp.nstr(dv * rhoc, 16)))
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
        "# R22 Wagner, Marx and Pruss (1993) of shared/data/helmholtz-extra.",
        "# Reducing point, molar mass and gas constant as our fluid classes",
        "# are given them. T K, p kPa, saturated liquid and vapour density",
        "# kg/m3.",
        "fluid,T,p,rho_liq,rho_vap",
    ] + rows
    open(os.path.join(out_dir, "HelmholtzSaturation.csv"), "w").write(
        "\n".join(out) + "\n")


main()
