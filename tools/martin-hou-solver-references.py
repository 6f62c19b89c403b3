#!/usr/bin/env python3
# martin-hou-solver-references.py - reference values of the Martin-Hou state
# solvers' tests, from the equations of state that the records are fitted
# to (shared/data/coolprop-fluids, evaluated by tools/helmholtz_terms.py
# through the fit generator's reference side), run once by hand:
#
#     python3 tools/martin-hou-solver-references.py ../shared/data .
#
# Writes tests/properties/martinhou/data/MartinHouSolverReference.csv:
# - blend rows: bubble and dew pressures of the blends at 273.15 K from
#   Lemmon's ancillaries (Lemmon, Int. J. Thermophys. 24 (2003) 991);
# - superheated rows of R12 (Marx et al. 1992) at 100 psia: T [R], h
#   [Btu/lb] and s [Btu/lb-R] on the engine's convention, h = 0 and s = 0
#   at the saturated liquid at 419.67 R.
import importlib.util
import os
import sys

import mpmath as mp

HERE = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location(
    "martin_hou_fit", os.path.join(HERE, "martin-hou-fit.py"))
fit = importlib.util.module_from_spec(spec)
spec.loader.exec_module(fit)


def fluid(name):
    return next(f for f in fit.FLUIDS if f["name"] == name)


def main():
    data_dir, repo = sys.argv[1], sys.argv[2]
    rows = []
    for name in ("R404A", "R410A"):
        ref = fit.Reference(fluid(name), data_dir)
        T = mp.mpf("273.15")
        Pb, Pd = ref.anc_value("pL", T), ref.anc_value("pV", T)
        rows.append("blend,%s,%s,%s,%s" % (name, mp.nstr(T, 15),
                                          mp.nstr(Pb, 15), mp.nstr(Pd, 15)))
    ref = fit.Reference(fluid("R12"), data_dir)
    f = ref.f
    T0 = fit.T_ZERO / mp.mpf("1.8")
    _, _, dl, _ = ref.saturation(T0)
    h0, s0 = f.h(T0, dl), f.s(T0, dl)
    P = 100 * fit.KPA_PER_PSIA
    for TF in (100, 150, 200, 300):
        TR = mp.mpf(TF) + mp.mpf("459.67")
        TK = TR / mp.mpf("1.8")
        d = ref.vapour_delta(TK, P)
        h = (f.h(TK, d) - h0) / fit.KJKG_PER_BTULB
        s = (f.s(TK, d) - s0) / fit.KJKGK_PER_BTULBR
        rows.append("vapour,R12,%s,100,%s,%s" % (
            mp.nstr(TR, 15), mp.nstr(h, 15), mp.nstr(s, 15)))
    out = os.path.join(repo, "tests", "properties", "martinhou", "data",
                       "MartinHouSolverReference.csv")
    with open(out, "w") as csv:
        csv.write(
            "# Reference values of the Martin-Hou solvers' tests, written by\n"
            "# tools/martin-hou-solver-references.py with python3-mpmath %s\n"
            "# from shared/data/coolprop-fluids.\n"
            "# blend,fluid,T K,bubble P kPa,dew P kPa  (Lemmon 2003's\n"
            "#   ancillaries)\n"
            "# vapour,fluid,T R,P psia,h Btu/lb,s Btu/lb-R  (R12: Marx et al.\n"
            "#   1992; h and s 0 at the saturated liquid at 419.67 R)\n"
            % mp.__version__)
        csv.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
