# MoistAirStates.py - writes MoistAirStates.csv with python3-iapws (run once; the
# tests read only the CSV). Other scripts import its psat and bisect.
# Generates tests/properties/data/MoistAirStates.csv with python3-iapws.
import iapws
from iapws import IAPWS95
from iapws._iapws import _Sublimation_Pressure
from iapws.humidAir import HumidAir, Air, Ma, Mw

def psat(T):  # MPa, over water from the triple point, over ice below
    if T >= 273.16:
        return IAPWS95(T=T, x=0).P
    return _Sublimation_Pressure(T)

def bisect(f, a, b):
    fa = f(a)
    for _ in range(80):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)

def wilke(x, mu, M):
    out = 0.0
    for i in range(2):
        den = 0.0
        for j in range(2):
            phi = (1 + (mu[i] / mu[j]) ** 0.5 * (M[j] / M[i]) ** 0.25) ** 2 / (8 * (1 + M[i] / M[j])) ** 0.5
            den += x[j] * phi
        out += x[i] * mu[i] / den
    return out

def main():
    h_ref = HumidAir(T=273.15, P=0.101325, A=1.0).h  # dry air at 0 C, 1 atm
    print("# Moist-air states from python3-iapws %s (iapws.humidAir, IAPWS G8-10;" % iapws.__version__)
    print("# IAPWS-95 saturation over water, 2011 sublimation line over ice)." )
    print("# Input phi = p_w/p_ws with p_ws of IAPWS-95; W humidity ratio [kg/kg dry air];")
    print("# h [kJ/kg dry air] less h of dry air at 273.15 K, 101.325 kPa; v [m3/kg dry air];")
    print("# cp [kJ/kg dry air-K] = (1 + W) cp of the mixture; D dew point [K] where p_ws(D) = p_w;")
    print("# mu [Pa-s] and k [W/m-K] by Wilke's rule from iapws Air and IAPWS95 vapour (just off saturation at phi 1).")
    print("T_K,P_kPa,phi,W,h,v,D_K,cp,mu,k")
    for P_kpa in (80.0, 101.325, 120.0):
        P = P_kpa / 1000.0
        for T_c in (0, 10, 20, 30, 40, 50, 60):
            T = 273.15 + T_c
            for phi in (0.1, 0.5, 1.0):
                p_w = phi * psat(T)
                xw = p_w / P
                W = xw * Mw / ((1 - xw) * Ma)
                A = 1.0 / (1.0 + W)
                ha = HumidAir(T=T, P=P, A=A)
                D = bisect(lambda t: psat(t) - p_w, 180.0, T + 1.0)
                air = Air(T=T, P=P - p_w)
                vap = IAPWS95(T=T, P=p_w * (1 - 1e-9))
                x = (1 - xw, xw)
                mu = wilke(x, (air.mu, vap.mu), (Ma, Mw))
                k = wilke(x, (air.k, vap.k), (Ma, Mw))
                print("%.2f,%.3f,%.1f,%.8g,%.6f,%.8g,%.5f,%.6f,%.6g,%.6g" % (
                    T, P_kpa, phi, W, (1 + W) * ha.h - h_ref, (1 + W) * ha.v, D,
                    (1 + W) * ha.cp, mu, k))

if __name__ == "__main__":
    main()
