#!/usr/bin/python3
# moist-air.py - the expected values of examples/cooling-coil.txt and
# examples/cooling-tower.txt. Moist air is the real mixture of IAPWS G8-10
# as python3-iapws evaluates it (iapws.humidAir), its water vapour's
# saturation pressure that of IAPWS-95, the humidity ratio from
# phi = p_w/p_ws, the enthalpy per kg of dry air relative to dry air at
# 0 C and 101.325 kPa: the same route as
# tests/properties/data/MoistAirStates.py, whose psat and bisect it uses.
# Liquid water from IAPWS-95.
# Usage: tools/example-references/moist-air.py cooling-coil|cooling-tower
# Run once by hand; it prints name=value lines.
import importlib.util
import os
import sys

from iapws import IAPWS95
from iapws.humidAir import HumidAir, Ma, Mw

spec = importlib.util.spec_from_file_location(
    "states", os.path.join(os.path.dirname(__file__), "..", "..", "tests",
                           "properties", "data", "MoistAirStates.py"))
states = importlib.util.module_from_spec(spec)
spec.loader.exec_module(states)

P = 0.101325  # MPa
H_REF = HumidAir(T=273.15, P=P, A=1.0).h  # dry air at 0 C


def humidity_ratio(T, phi):
    xw = phi * states.psat(T) / P
    return xw * Mw / ((1 - xw) * Ma)


def air(T, W):
    """(h kJ/kg dry air, v m3/kg dry air) at T and humidity ratio W."""
    ha = HumidAir(T=T, P=P, A=1 / (1 + W))
    return (1 + W) * ha.h - H_REF, (1 + W) * ha.v


def water(T):  # kJ/kg, liquid
    return IAPWS95(T=T, P=P).h


def wet_bulb(T, W):
    """Adiabatic saturation: the air's enthalpy plus that of the water it
    takes up at the wet bulb equals the saturated air's."""
    h = air(T, W)[0]

    def balance(B):
        Ws = humidity_ratio(B, 1.0)
        return h + (Ws - W) * water(B) - air(B, Ws)[0]
    return states.bisect(balance, T - 30, T)


def cooling_coil():
    T1, T2, V1 = 303.15, 287.15, 1.2
    w1, w2 = humidity_ratio(T1, 0.60), humidity_ratio(T2, 0.95)
    (h1, v1), (h2, _) = air(T1, w1), air(T2, w2)
    T_dp = states.bisect(lambda t: states.psat(t) - 0.60 * states.psat(T1),
                         250.0, T1)
    m_a = V1 / v1
    m_cond = m_a * (w1 - w2)
    return (("w_1", w1), ("T_dp_1", T_dp), ("m_dot_a", m_a),
            ("m_dot_cond", m_cond),
            ("Q_dot_coil", m_a * (h1 - h2) - m_cond * water(T2)))


def cooling_tower():
    T_w_in, T_w_out, m_w_in = 313.15, 301.15, 10.0
    T1, T2 = 298.15, 308.15
    w1, w2 = humidity_ratio(T1, 0.50), humidity_ratio(T2, 0.90)
    (h1, v1), (h2, _) = air(T1, w1), air(T2, w2)
    # m_w_out = m_w_in - m_a (w2 - w1), put into the energy balance
    # m_a h1 + m_w_in hw_in = m_a h2 + m_w_out hw_out:
    hw_in, hw_out = water(T_w_in), water(T_w_out)
    m_a = m_w_in * (hw_in - hw_out) / (h2 - h1 - (w2 - w1) * hw_out)
    T_wb = wet_bulb(T1, w1)
    return (("m_dot_a", m_a), ("m_dot_makeup", m_a * (w2 - w1)),
            ("V_dot_1", m_a * v1), ("T_wb_1", T_wb),
            ("approach", T_w_out - T_wb))


for name, value in {"cooling-coil": cooling_coil,
                    "cooling-tower": cooling_tower}[sys.argv[1]]():
    print("%s=%.9g" % (name, value))
