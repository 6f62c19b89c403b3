#!/usr/bin/python3
# refrigeration-cycle-reference.py - vapour-compression cycles evaluated with
# python3-mpmath (30 digits) from the coefficients of the fluid's equation
# of state in shared/data/coolprop-fluids, evaluated by the Fluid class of
# tools/helmholtz_terms.py; saturation from the equation's own phase
# equilibrium. Run once by hand. It hands that class on to
# tools/example-references/brayton-regenerator.py.
#
# Usage: tools/refrigeration-cycle-reference.py FLUID SHARED_DATA_DIR
#   FLUID: ammonia or r134a. Prints the expected values of
#   examples/<fluid>-cycle.txt as name=value lines, the ideal cycle:
#   saturated vapour at T_evap into an isentropic compressor, condensing
#   at T_cond, saturated liquid throttled.
# Usage: tools/refrigeration-cycle-reference.py EXAMPLE SHARED_DATA_DIR
#   EXAMPLE: r134a-refrigerator, r32-heat-pump, co2-transcritical or
#   r1234yf-refrigerator. Prints the expected values of examples/EXAMPLE.txt
#   (r1234yf-refrigerator: of the cycle in
#   tests/cli/RefrigerationCycleCliTest.cpp) as name=value lines:
#   vapour superheated at the evaporator exit, a compressor of the given
#   isentropic efficiency, the high-pressure side's exit (subcooled liquid,
#   or a gas cooler's exit above the critical pressure), a throttle.
# Usage: tools/refrigeration-cycle-reference.py saturation FILE EQUATION T
#     RHO_L RHO_V SHARED_DATA_DIR
#   Prints the saturation pressure [kPa] and the enthalpy of evaporation
#   [kJ/kg] at T [K] of the equation (its citation key) in FILE.json,
#   from start densities RHO_L and RHO_V [kg/m3] (tests/cli's refrigerant
#   property calls).
# Usage: tools/refrigeration-cycle-reference.py enthalpy-difference FILE
#     EQUATION P T1 T2 RHO1 RHO2 SHARED_DATA_DIR
#   Prints the densities [kg/m3] at (T1, P) and (T2, P) [K, kPa], from
#   start densities RHO1 and RHO2, and h(T2, P) - h(T1, P) [kJ/kg].
# Usage: tools/refrigeration-cycle-reference.py evaporator-study
#     SHARED_DATA_DIR
#   Prints the runs of examples/r134a-evaporator-study.XPT as name[run]=value
#   lines: the ideal R134a cycle condensing at 313.15 K, evaporating at
#   243.15 K to 283.15 K in steps of 10 K.
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helmholtz_terms import Fluid, load  # noqa: E402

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

# The examples' cycles. Temperatures in K, P_high kPa (None: the saturation
# pressure at T_cond), duty kW (the evaporator's, or the condenser's when
# `heating`); start values: densities kg/m3 of the evaporator's saturated
# liquid and vapour, the condenser's (None above the critical pressure),
# the high-pressure exit, and the compressor outlet's temperature and
# density.
EXAMPLES = {
    "r134a-refrigerator": dict(
        file="R134a", equation="TillnerRoth-JPCRD-1994",
        T_evap="253.15", superheat="5", T_cond="313.15", P_high=None,
        T_high_exit="309.15", eta_comp="0.8", duty="5", heating=False,
        starts=((1359, 6.8), (1147, 50.0), 1160, (335, 40))),
    "r32-heat-pump": dict(
        file="R32", equation="TillnerRoth-JPCRD-1997",
        T_evap="273.15", superheat="5", T_cond="318.15", P_high=None,
        T_high_exit="315.15", eta_comp="0.7", duty="8", heating=True,
        starts=((1055, 21.9), (910, 80.0), 918, (360, 60))),
    "co2-transcritical": dict(
        file="CarbonDioxide", equation="Span-JPCRD-1996",
        T_evap="268.15", superheat="5", T_cond=None, P_high="10000",
        T_high_exit="308.15", eta_comp="0.75", duty="10", heating=False,
        starts=((956, 80.0), None, 710, (390, 230))),
    # The file's second equation, with Planck-Einstein ideal terms. Its
    # saturated vapour compressed isentropically would end in the two
    # phases: superheated first.
    "r1234yf-refrigerator": dict(
        file="R1234yf", equation="Richter-JCED-2011",
        T_evap="263.15", superheat="5", T_cond="308.15", P_high=None,
        T_high_exit="305.15", eta_comp="0.8", duty="5", heating=False,
        starts=((1200, 11.5), (1060, 46.0), 1070, (330, 40))),
}


def ideal_cycle(name, data_dir):
    file, equation, citation, t_cond, evap, cond, outlet = FLUIDS[name]
    T_COND = mp.mpf(t_cond)
    f = Fluid(load(data_dir, file, equation))
    le, ve = f.saturation(T_EVAP, *evap)
    lc, vc = f.saturation(T_COND, *cond)
    P_evap, P_cond = f.p(T_EVAP, ve), f.p(T_COND, vc)
    h1, s1 = f.h(T_EVAP, ve), f.s(T_EVAP, ve)
    T2, d2 = f.state_of(P_cond, f.s, s1, *outlet)
    h2 = f.h(T2, d2)
    h3 = f.h(T_COND, lc)
    q_evap = h1 - h3
    w_comp = h2 - h1
    print("# Ideal vapour-compression cycle on %s, evaporating at 263.15 K "
          "and condensing at %s K: python3-mpmath %s, the %s equation of "
          "shared/data/coolprop-fluids/%s.json. P kPa, T K, q and w kJ/kg."
          % (file, t_cond, mp.__version__, citation, file))
    for key, value in (("P_evap", P_evap), ("P_cond", P_cond), ("T2", T2),
                       ("q_evap", q_evap), ("w_comp", w_comp),
                       ("COP", q_evap / w_comp)):
        print("%s=%s" % (key, mp.nstr(value, 12)))


def example_cycle(name, data_dir):
    c = EXAMPLES[name]
    f = Fluid(load(data_dir, c["file"], c["equation"]))
    evap, cond, high_exit, outlet = c["starts"]
    T_evap = mp.mpf(c["T_evap"])
    le, ve = f.saturation(T_evap, *evap)
    P_evap = f.p(T_evap, ve)
    if c["P_high"] is None:
        lc, vc = f.saturation(mp.mpf(c["T_cond"]), *cond)
        P_high = f.p(mp.mpf(c["T_cond"]), vc)
    else:
        P_high = mp.mpf(c["P_high"])
    # 1: superheated vapour into the compressor
    T1 = T_evap + mp.mpf(c["superheat"])
    d1 = f.delta_of(T1, P_evap, ve * f.rho_crit)
    h1, s1 = f.h(T1, d1), f.s(T1, d1)
    # 2: the compressor's exit, from its isentropic efficiency
    T2s, d2s = f.state_of(P_high, f.s, s1, *outlet)
    h2 = h1 + (f.h(T2s, d2s) - h1) / mp.mpf(c["eta_comp"])
    T2, d2 = f.state_of(P_high, f.h, h2, T2s, d2s * f.rho_crit)
    # 3: the high-pressure side's exit; 4: throttled into the two phases
    T3 = mp.mpf(c["T_high_exit"])
    h3 = f.h(T3, f.delta_of(T3, P_high, high_exit))
    h_liq, h_vap = f.h(T_evap, le), f.h(T_evap, ve)
    x4 = (h3 - h_liq) / (h_vap - h_liq)
    q_evap, q_high, w_comp = h1 - h3, h2 - h3, h2 - h1
    m_dot = mp.mpf(c["duty"]) / (q_high if c["heating"] else q_evap)
    values = [("P_evap", P_evap), ("P_high", P_high), ("T_2", T2),
              ("x_4", x4), ("m_dot", m_dot), ("W_dot_comp", m_dot * w_comp)]
    values.append(("COP_heat", q_high / w_comp) if c["heating"] else
                  ("COP", q_evap / w_comp))
    print("# %s: python3-mpmath %s, shared/data/coolprop-fluids/%s.json "
          "(%s)" % (name, mp.__version__, c["file"], c["equation"]))
    for key, value in values:
        print("%s=%s" % (key, mp.nstr(value, 9)))


def saturation(file, equation, T, rho_l, rho_v, data_dir):
    f = Fluid(load(data_dir, file, equation))
    T = mp.mpf(T)
    dl, dv = f.saturation(T, mp.mpf(rho_l), mp.mpf(rho_v))
    print("# %s (%s) at %s K: python3-mpmath %s" % (file, equation,
                                                   mp.nstr(T, 8),
                                                   mp.__version__))
    print("P_sat=%s" % mp.nstr(f.p(T, dv), 9))
    print("h_fg=%s" % mp.nstr(f.h(T, dv) - f.h(T, dl), 9))


def enthalpy_difference(file, equation, P, T1, T2, rho1, rho2, data_dir):
    f = Fluid(load(data_dir, file, equation))
    P, T1, T2 = mp.mpf(P), mp.mpf(T1), mp.mpf(T2)
    d1 = f.delta_of(T1, P, mp.mpf(rho1))
    d2 = f.delta_of(T2, P, mp.mpf(rho2))
    print("# %s (%s) at %s kPa: python3-mpmath %s" % (file, equation,
                                                     mp.nstr(P, 8),
                                                     mp.__version__))
    print("rho1=%s" % mp.nstr(d1 * f.rho_crit, 9))
    print("rho2=%s" % mp.nstr(d2 * f.rho_crit, 9))
    print("h2-h1=%s" % mp.nstr(f.h(T2, d2) - f.h(T1, d1), 9))


# The study's evaporating temperatures [K] with start densities [kg/m3] of
# their saturated liquid and vapour.
EVAPORATOR_STUDY = (("243.15", 1386, 4.4), ("253.15", 1359, 6.8),
                    ("263.15", 1327, 10.0), ("273.15", 1295, 14.4),
                    ("283.15", 1261, 20.2))


def evaporator_study(data_dir):
    file, equation, citation, t_cond, _, cond, outlet = FLUIDS["r134a"]
    f = Fluid(load(data_dir, file, equation))
    T_COND = mp.mpf(t_cond)
    lc, vc = f.saturation(T_COND, *cond)
    P_cond, h3 = f.p(T_COND, vc), f.h(T_COND, lc)
    print("# Ideal R134a cycles condensing at %s K: python3-mpmath %s, the %s "
          "equation of shared/data/coolprop-fluids/%s.json. P kPa, T K."
          % (t_cond, mp.__version__, citation, file))
    for run, (t, rho_l, rho_v) in enumerate(EVAPORATOR_STUDY, start=1):
        T = mp.mpf(t)
        le, ve = f.saturation(T, rho_l, rho_v)
        h1, s1 = f.h(T, ve), f.s(T, ve)
        T2, d2 = f.state_of(P_cond, f.s, s1, *outlet)
        COP = (h1 - h3) / (f.h(T2, d2) - h1)
        for key, value in (("P_evap", f.p(T, ve)), ("T2", T2), ("COP", COP)):
            print("%s[%d]=%s" % (key, run, mp.nstr(value, 9)))


def main():
    if sys.argv[1] == "evaporator-study":
        evaporator_study(sys.argv[2])
    elif sys.argv[1] == "saturation":
        saturation(*sys.argv[2:8])
    elif sys.argv[1] == "enthalpy-difference":
        enthalpy_difference(*sys.argv[2:10])
    elif sys.argv[1] in EXAMPLES:
        example_cycle(sys.argv[1], sys.argv[2])
    else:
        ideal_cycle(sys.argv[1], sys.argv[2])


if __name__ == "__main__":
    main()
