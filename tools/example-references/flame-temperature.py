#!/usr/bin/python3
# flame-temperature.py - the expected values of
# examples/flame-temperature.txt: methane burnt completely with 50 % excess
# air (air taken as O2 + 3.76 N2), fuel and air entering at 298.15 K, no
# heat lost and no dissociation:
#   CH4 + 3 (O2 + 3.76 N2) -> CO2 + 2 H2O + O2 + 11.28 N2.
# Enthalpies (formation included) from the NASA Glenn 9-coefficient
# polynomials of shared/data/nasa-glenn-thermo.inp (McBride, Zehe and
# Gordon, NASA/TP-2002-211556), R = 8.31451 J/mol-K; the flame temperature
# by bisection on the products' enthalpy.
# Usage: tools/example-references/flame-temperature.py SHARED_DATA_DIR
# Run once by hand; it prints name=value lines.
import math
import os
import sys

R = 8.31451  # J/mol-K


def number(text):
    return float(text.replace("D", "E"))


def read_species(path, names):
    """name -> list of (Tmin, Tmax, a1..a7, b1) of the gas `name`."""
    lines = open(path).read().splitlines()
    found = {}
    for i, line in enumerate(lines):
        name = line[:18].strip()
        if name not in names or name in found:
            continue
        ranges = []
        for k in range(int(lines[i + 1][:2])):
            head, c1, c2 = lines[i + 2 + 3 * k:i + 5 + 3 * k]
            a = [number(c1[16 * j:16 * j + 16]) for j in range(5)]
            a += [number(c2[0:16]), number(c2[16:32])]
            ranges.append((float(head[:11]), float(head[11:22]), a,
                           number(c2[48:64])))
        found[name] = ranges
    return found


def enthalpy(ranges, T):  # J/mol, formation included
    for t_min, t_max, a, b1 in ranges:
        if t_min <= T <= t_max:
            return R * (-a[0] / T + a[1] * math.log(T) + a[2] * T +
                        a[3] * T ** 2 / 2 + a[4] * T ** 3 / 3 +
                        a[5] * T ** 4 / 4 + a[6] * T ** 5 / 5 + b1)
    raise SystemExit("T = %g outside the data" % T)


EXCESS = 0.5
O2_AIR = 2 * (1 + EXCESS)  # kmol O2 per kmol CH4
N2_AIR = 3.76 * O2_AIR
gases = read_species(os.path.join(sys.argv[1], "nasa-glenn-thermo.inp"),
                     {"CH4", "O2", "N2", "CO2", "H2O"})
T0 = 298.15
H_react = (enthalpy(gases["CH4"], T0) + O2_AIR * enthalpy(gases["O2"], T0) +
           N2_AIR * enthalpy(gases["N2"], T0))
products = {"CO2": 1, "H2O": 2, "O2": O2_AIR - 2, "N2": N2_AIR}


def H_prod(T):
    return sum(n * enthalpy(gases[g], T) for g, n in products.items())


low, high = 1000.0, 3000.0
while high - low > 1e-9:
    mid = (low + high) / 2
    low, high = (mid, high) if H_prod(mid) < H_react else (low, mid)
print("LHV=%.9g" % (H_react - H_prod(T0)))  # J/mol = kJ/kmol of fuel
print("T_ad=%.9g" % low)
