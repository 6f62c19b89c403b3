#!/usr/bin/python3
# r123-density-reference.py - writes tests/properties/helmholtz/fluids/
# data/R123Densities.csv: densities of R123 at given T and p by the
# equation of Younglove and McLinden, J. Phys. Chem. Ref. Data 23 (1994)
# 731, in the Helmholtz form of shared/data/coolprop-fluids/R123.json
# (its reducing point, gas constant and molar mass), solved with
# python3-mpmath (30 digits). Run once by hand.
# Usage: tools/r123-density-reference.py SHARED_DATA_DIR OUT_CSV
import json
import os
import sys

import mpmath as mp

mp.mp.dps = 30
# (T K, p kPa, density guess kg/m3): liquid, vapour, dense supercritical.
STATES = [(250, 1000, 1560), (300, 1000, 1460), (350, 1000, 1380),
          (420, 5000, 1000), (300, 50, 3.1), (400, 500, 18),
          (480, 5000, 300), (500, 10000, 700)]


def main():
    path = os.path.join(sys.argv[1], "coolprop-fluids", "R123.json")
    eos = next(e for e in json.load(open(path))["EOS"]
               if e["BibTeX_EOS"] == "Younglove-JPCRD-1994")
    red = eos["STATES"]["reducing"]
    M = mp.mpf(eos["molar_mass"])
    Tc, rhoc = mp.mpf(red["T"]), mp.mpf(red["rhomolar"]) * M
    R = mp.mpf(eos["gas_constant"]) / M / 1000  # kJ/kg-K
    res = eos["alphar"][0]
    terms = list(zip(res["n"], res["t"], res["d"], res["l"]))

    def phir(tau, delta):
        return mp.fsum(mp.mpf(n) * tau ** mp.mpf(t) * delta ** mp.mpf(d) *
                       (mp.e ** (-delta ** l) if l else 1)
                       for n, t, d, l in terms)

    def p(T, delta):
        return delta * rhoc * R * T * (
            1 + delta * mp.diff(lambda x: phir(Tc / T, x), delta))

    rows = []
    for T, P, guess in STATES:
        delta = mp.findroot(lambda x: p(T, x) - P, guess / rhoc)
        rows.append("%g,%g,%s" % (T, P, mp.nstr(delta * rhoc, 12)))
    out = [
        "# Densities of R123 by the equation of Younglove and McLinden,",
        "# J. Phys. Chem. Ref. Data 23 (1994) 731, in the form of shared/",
        "# data/coolprop-fluids/R123.json (snapshot ea27c639); written by",
        "# tools/r123-density-reference.py (python3-mpmath %s)." %
        mp.__version__,
        "# T K, p kPa, rho kg/m3.",
        "T,p,rho",
    ] + rows
    open(sys.argv[2], "w").write("\n".join(out) + "\n")


main()
