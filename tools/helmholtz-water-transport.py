#!/usr/bin/python3
# helmholtz-water-transport.py - writes tests/properties/data/
# HelmholtzWaterTransport.csv: specific heats, speed of sound, viscosity
# and thermal conductivity of water at given temperatures and densities,
# with python3-iapws (class IAPWS95; viscosity IAPWS 2008, conductivity
# IAPWS 2011). Run once by hand; the tests read only the CSV.
# Usage: /usr/bin/python3 tools/helmholtz-water-transport.py OUT
import math
import sys

import iapws
from iapws import IAPWS95

# (T K, rho kg/m3): liquid, vapour and supercritical states away from the
# critical region, the states of the IAPWS-95 release's Table 7 among them.
STATES = [(300.0, 996.556), (300.0, 1005.308), (300.0, 1188.202),
          (500.0, 0.435), (500.0, 4.532), (500.0, 838.025),
          (500.0, 1084.564), (647.0, 358.0), (900.0, 0.241),
          (900.0, 52.615), (900.0, 870.769), (298.15, 998.0),
          (373.15, 965.0), (450.0, 900.0), (600.0, 650.0),
          (700.0, 100.0), (800.0, 300.0), (1000.0, 10.0)]


def caloric(T, rho):
    """cp, cv and w from the release's Table 3 relations, with the
    derivatives of python3-iapws; also for states that it would call
    two-phase (the Table 7 state at 647 K is one)."""
    eos = IAPWS95()
    R = 0.46151805
    tau = 647.096 / T
    delta = rho / 322.0
    ideal = eos._phi0(tau, delta)
    res = eos._phir(tau, delta)
    A = 1 + delta * res["fird"] - delta * tau * res["firdt"]
    B = 1 + 2 * delta * res["fird"] + delta ** 2 * res["firdd"]
    C = tau ** 2 * (ideal["fiott"] + res["firtt"])
    return R * (A * A / B - C), -R * C, math.sqrt(1000 * R * T * (B - A * A / C))


def main():
    out = [
        "# Properties of water for the Helmholtz engine tests.",
        "# Generated once with python3-iapws %s (Python %s) through its"
        % (iapws.__version__, sys.version.split()[0]),
        "# class IAPWS95: IAPWS-95, viscosity of IAPWS 2008 and thermal",
        "# conductivity of IAPWS 2011 (with critical enhancement).",
        "# Units: T K, rho kg/m3, P kPa, cp and cv kJ/kg-K, w m/s,",
        "# mu Pa s, k W/m-K (0 where python3-iapws finds two phases).",
        "T,rho,P,cp,cv,w,mu,k",
    ]
    for T, rho in STATES:
        st = IAPWS95(T=T, rho=rho)
        cp, cv, w = caloric(T, rho)
        P = (1 + (rho / 322.0) * IAPWS95()._phir(647.096 / T,
                                                rho / 322.0)["fird"])
        P *= 0.46151805 * T * rho
        # Transport only for single-phase states (0 otherwise).
        mu = st.mu if st.mu is not None else 0.0
        k = st.k if st.k is not None else 0.0
        values = [T, rho, P, cp, cv, w, mu, k]
        out.append(",".join("%.12g" % v for v in values))
    open(sys.argv[1], "w").write("\n".join(out) + "\n")


main()
