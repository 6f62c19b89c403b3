#!/usr/bin/python3
# brayton-regenerator.py - the expected values of
# examples/brayton-regenerator.txt: a Brayton cycle with a regenerator on
# air (100 kPa and 300 K into the compressor, pressure ratio 8, 1300 K into
# the turbine, isentropic efficiencies 0.80 and 0.85, regenerator
# effectiveness 0.80). Every state from the equation of state of air of
# Lemmon, Jacobsen, Penoncello and Friend, J. Phys. Chem. Ref. Data 29
# (2000) 331, its coefficients in shared/data/coolprop-fluids/Air.json
# with the paper's molar mass, 28.9586 g/mol (the file has 28.96546),
# evaluated with python3-mpmath by the Fluid class of
# tools/refrigeration-cycle-reference.py.
# Usage: tools/example-references/brayton-regenerator.py SHARED_DATA_DIR
# Run once by hand; it prints name=value lines.
import importlib.util
import os
import sys

import mpmath as mp

spec = importlib.util.spec_from_file_location(
    "cycles", os.path.join(os.path.dirname(__file__), "..",
                           "refrigeration-cycle-reference.py"))
cycles = importlib.util.module_from_spec(spec)
spec.loader.exec_module(cycles)

air = cycles.Fluid(cycles.load(sys.argv[1], "Air", "Lemmon-JPCRD-2000"),
                   "0.0289586")


def gas_density(T, P):  # kg/m3, started from the ideal gas
    return air.delta_of(T, P, P / (air.R * T))


def h(T, P):
    return air.h(T, gas_density(T, P))


def s(T, P):
    return air.s(T, gas_density(T, P))


def T_at(P, prop, value, T_start):
    return air.state_of(P, prop, value, T_start, P / (air.R * T_start))[0]


P1, T1, r_p, T3 = mp.mpf(100), mp.mpf(300), 8, mp.mpf(1300)
eta_comp, eta_turb, eps = mp.mpf("0.80"), mp.mpf("0.85"), mp.mpf("0.80")
P2 = r_p * P1
h1, h3 = h(T1, P1), h(T3, P2)
h2 = h1 + (h(T_at(P2, air.s, s(T1, P1), 540), P2) - h1) / eta_comp
h4 = h3 - eta_turb * (h3 - h(T_at(P1, air.s, s(T3, P2), 770), P1))
T4 = T_at(P1, air.h, h4, 850)
h5 = h2 + eps * (h(T4, P2) - h2)
w_comp, w_turb = h2 - h1, h3 - h4
values = (("T_2", T_at(P2, air.h, h2, 600)), ("T_4", T4),
          ("T_5", T_at(P2, air.h, h5, 800)),
          ("eta_th", (w_turb - w_comp) / (h3 - h5)),
          ("r_bw", w_comp / w_turb), ("w_net", w_turb - w_comp))
for name, value in values:
    print("%s=%s" % (name, mp.nstr(value, 9)))
