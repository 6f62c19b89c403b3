#!/usr/bin/python3
# refrigeration-cycle-reference.py - writes tests/cli/data/<Fluid>Cycle.csv,
# the ideal vapour-compression cycle that the kyv-cli test solves on a
# fluid: saturated vapour at T_evap into an isentropic compressor,
# condensing at T_cond, saturated liquid throttled. Evaluated with
# python3-mpmath (30 digits) from the coefficients of the fluid's equation
# in shared/data/coolprop-fluids (its gas constant, molar mass and reducing
# point); saturation from the equation's own phase equilibrium. Run once by
# hand.
# Usage: tools/refrigeration-cycle-reference.py FLUID SHARED_DATA_DIR OUT_CSV
#   FLUID: ammonia or r134a
import json
import os
import sys

import mpmath as mp

mp.mp.dps = 30
T_EVAP = mp.mpf("263.15")

# name: (file, equation, citation, T_cond, start densities kg/m3 of the
# evaporator's liquid and vapour, the condenser's, and the compressor
# outlet's temperature and density)
FLUIDS = {
    "ammonia": ("Ammonia", "TillnerRoth-DKV-1993",
                "Tillner-Roth et al. (1993)", "308.15",
                (652, 2.4), (588, 10.4), (370, 8)),
    "r134a": ("R134a", "TillnerRoth-JPCRD-1994",
              "Tillner-Roth and Baehr (1994)", "313.15",
              (1327, 10.0), (1147, 50.0), (320, 45)),
}


def load(data_dir, file, equation):
    path = os.path.join(data_dir, "coolprop-fluids", file + ".json")
    for eos in json.load(open(path))["EOS"]:
        if eos["BibTeX_EOS"] == equation:
            return eos
    raise SystemExit("no equation " + equation + " in " + path)


def main():
    name = sys.argv[1]
    file, equation, citation, t_cond, evap, cond, outlet = FLUIDS[name]
    T_COND = mp.mpf(t_cond)
    eos = load(sys.argv[2], file, equation)
    red = eos["STATES"]["reducing"]
    Tc, rhoc = mp.mpf(red["T"]), mp.mpf(red["rhomolar"])
    R = mp.mpf(eos["gas_constant"]) / mp.mpf(eos["molar_mass"]) / 1000  # kJ/kg-K
    M = mp.mpf(eos["molar_mass"])
    res = eos["alphar"][0]
    terms = list(zip(res["n"], res["t"], res["d"], res["l"]))
    ideal = {a["type"]: a for a in eos["alpha0"]}
    lead = ideal["IdealGasHelmholtzLead"]
    log_tau = ideal["IdealGasHelmholtzLogTau"]["a"]
    powers = ideal["IdealGasHelmholtzPower"]

    def phir(tau, delta):
        return mp.fsum(mp.mpf(n) * tau ** mp.mpf(t) * delta ** d *
                       (mp.e ** (-delta ** l) if l else 1)
                       for n, t, d, l in terms)

    def phi0(tau, delta):
        return (mp.log(delta) + lead["a1"] + lead["a2"] * tau +
                log_tau * mp.log(tau) + mp.fsum(mp.mpf(n) * tau ** mp.mpf(t)
                                      for n, t in zip(powers["n"],
                                                      powers["t"])))

    def d(f, x, n=1):
        return mp.diff(f, x, n)

    def p(T, delta):  # kPa
        tau = Tc / T
        return delta * rhoc * M * R * T * (
            1 + delta * d(lambda x: phir(tau, x), delta))

    def h(T, delta):  # kJ/kg
        tau = Tc / T
        return R * T * (1 + tau * d(lambda x: phi0(x, delta) +
                                    phir(x, delta), tau) +
                        delta * d(lambda x: phir(tau, x), delta))

    def s(T, delta):  # kJ/kg-K
        tau = Tc / T
        return R * (tau * d(lambda x: phi0(x, delta) + phir(x, delta), tau) -
                    phi0(tau, delta) - phir(tau, delta))

    def g(T, delta):
        return h(T, delta) - T * s(T, delta)

    def saturation(T, dl, dv):
        dl, dv = mp.findroot(lambda a, b: [p(T, a) - p(T, b),
                                           g(T, a) - g(T, b)], (dl, dv))
        return dl, dv

    rho_crit = rhoc * M  # kg/m3
    le, ve = saturation(T_EVAP, evap[0] / rho_crit, evap[1] / rho_crit)
    lc, vc = saturation(T_COND, cond[0] / rho_crit, cond[1] / rho_crit)
    P_evap, P_cond = p(T_EVAP, ve), p(T_COND, vc)
    h1, s1 = h(T_EVAP, ve), s(T_EVAP, ve)
    T2, d2 = mp.findroot(lambda T, x: [p(T, x) - P_cond, s(T, x) - s1],
                         (mp.mpf(outlet[0]), outlet[1] / rho_crit))
    h2 = h(T2, d2)
    h3 = h(T_COND, lc)
    q_evap = h1 - h3
    w_comp = h2 - h1
    out = [
        "# Ideal vapour-compression cycle on %s, evaporating at "
        "263.15 K and condensing at %s K; written by" % (file, t_cond),
        "# tools/refrigeration-cycle-reference.py (python3-mpmath %s) "
        "from the %s equation" % (mp.__version__, citation),
        "# of shared/data/coolprop-fluids/%s.json. P kPa, T K, q and w "
        "kJ/kg." % file,
        "P_evap,P_cond,T2,q_evap,w_comp,COP",
        ",".join(mp.nstr(x, 12) for x in
                 (P_evap, P_cond, T2, q_evap, w_comp, q_evap / w_comp)),
    ]
    open(sys.argv[3], "w").write("\n".join(out) + "\n")


main()
