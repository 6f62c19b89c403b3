#!/usr/bin/python3
# helmholtz-water-states.py - writes tests/properties/data/
# HelmholtzWaterStates.csv, the reference states of water on the Helmholtz
# engine, with python3-iapws (class IAPWS95, the IAPWS-95 formulation).
# Run once by hand; the tests read only the CSV.
# Usage: /usr/bin/python3 tools/helmholtz-water-states.py OUT
import sys

import iapws
from iapws import IAPWS95

# Single-phase states (T K, P kPa) and two-phase states (T K, x).
SINGLE = [(300.0, 5000.0), (450.0, 2000.0), (500.0, 1000.0), (700.0, 100.0),
          (800.0, 30000.0), (700.0, 50000.0), (650.0, 22500.0),
          (300.0, 700000.0)]
TWO_PHASE = [(350.0, 0.3), (450.0, 0.3), (550.0, 0.3)]


def row(kind, st, extra=""):
    values = [st.T, st.P * 1000.0, st.h, st.u, st.s, st.v, st.x]
    return kind + "," + ",".join("%.12g" % v for v in values) + extra


def main():
    out = [
        "# Reference states of water for the Helmholtz engine tests.",
        "# Generated once with python3-iapws %s (Python %s) through its"
        % (iapws.__version__, sys.version.split()[0]),
        "# class IAPWS95: the IAPWS-95 formulation (Wagner and Pruss 2002).",
        "# Two-phase rows use its exact phase equilibrium, not ancillaries.",
        "# Units: T K, P kPa, h and u kJ/kg, s kJ/kg-K, v m3/kg; x of a",
        "# single-phase row is python3-iapws's own (1 vapour, 0 liquid).",
        "# Rows: single (T, P); twophase (T, x); nbp saturated liquid at",
        "# 101.325 kPa; fugacity at (T, P) with P exp(ln phi) in kPa last.",
        "kind,T,P,h,u,s,v,x,f",
    ]
    for T, P in SINGLE:
        out.append(row("single", IAPWS95(T=T, P=P / 1000.0), ",0"))
    for T, x in TWO_PHASE:
        out.append(row("twophase", IAPWS95(T=T, x=x), ",0"))
    out.append(row("nbp", IAPWS95(P=0.101325, x=0.0), ",0"))
    st = IAPWS95(T=500.0, P=0.1)
    out.append(row("fugacity", st, ",%.12g" % (st.f * 1000.0)))
    open(sys.argv[1], "w").write("\n".join(out) + "\n")


main()
