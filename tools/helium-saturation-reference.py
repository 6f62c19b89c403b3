#!/usr/bin/python3
# helium-saturation-reference.py - the saturation of helium-4 by the
# equation of state of Ortiz-Vega et al. (J. Phys. Chem. Ref. Data, 2019),
# its own phase equilibrium (equal pressure and Gibbs energy) solved with
# python3-mpmath at 30 digits: the saturation temperature at a pressure.
# The terms and constants are those of shared/data/coolprop-fluids/
# Helium.json (key OrtizVega-JPCRD-2019), evaluated by helmholtz_terms.py;
# start densities from the file's ancillaries. Run once by hand.
# Usage: tools/helium-saturation-reference.py SHARED_DATA_DIR P_KPA T_GUESS
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, ancillaries, ancillary, load  # noqa: E402

mp.mp.dps = 30


def main():
    data_dir = sys.argv[1]
    P, T = mp.mpf(sys.argv[2]), mp.mpf(sys.argv[3])
    f = Fluid(load(data_dir, "Helium", "OrtizVega-JPCRD-2019"))
    anc = ancillaries(data_dir, "Helium")

    def liquid_pressure(t):
        dl, _ = f.saturation(t, ancillary(anc["rhoL"], t, f.M),
                             ancillary(anc["rhoV"], t, f.M))
        return f.p(t, dl)

    T = mp.findroot(lambda t: liquid_pressure(t) - P, T)
    print("# helium, Ortiz-Vega et al. (2019): python3-mpmath %s" %
          mp.__version__)
    print("T_sat=%s K (%s F)" % (mp.nstr(T, 9),
                                 mp.nstr(T * mp.mpf("1.8") - mp.mpf("459.67"),
                                         9)))


main()
