#!/usr/bin/python3
# helium-saturation-reference.py - the saturation of helium-4 by the
# equation of state of McCarty and Arp (Adv. Cryog. Eng. 35 (1990) 1465),
# its own phase equilibrium (equal pressure and Gibbs energy) solved with
# python3-mpmath at 30 digits: the saturation temperature at a pressure.
# The equation is in no outside fluid file; its 37 residual terms are typed
# here from the paper's table. Run once by hand.
# Usage: tools/helium-saturation-reference.py P_KPA T_GUESS
import sys

import mpmath as mp

mp.mp.dps = 30
R = mp.mpf("8.31431") / mp.mpf("4.0026")  # kJ/kg-K
TC = mp.mpf("5.1953")                      # K
RHOC = 1 / mp.mpf("0.0143593083255583")    # kg/m3

# n, t, d: terms 1..3 n tau^t (exp(-delta^2) - 1), 4..22 n tau^t delta^d,
# 23..37 n tau^t delta^d exp(-delta^2).
TERMS = [
    ("2.08984171567", 3, 0),
    ("-0.381792817549", 4, 0),
    ("0.0441393943069", 5, 0),
    ("0.0954038242224", 0, 1),
    ("1.15744872054", 0.5, 1),
    ("-2.87584069992", 1, 1),
    ("0.754294125268", 2, 1),
    ("-0.237177092854", 3, 1),
    ("0.026474346333", 0, 2),
    ("-0.164983375328", 1, 2),
    ("0.764132237117", 2, 2),
    ("0.312978947837", 3, 2),
    ("-0.00107558759761", 0, 3),
    ("0.109732330796", 1, 3),
    ("-0.30935483755", 2, 3),
    ("0.000823154284944", 1, 4),
    ("0.0149309620852", 2, 5),
    ("-0.0150469153718", 3, 5),
    ("-0.00213800009686", 2, 6),
    ("0.000198095303505", 2, 7),
    ("0.00195115121471", 3, 7),
    ("-0.000320152846941", 3, 8),
    ("1.19594006419", 3, 2),
    ("-0.152740402594", 4, 2),
    ("0.0441393943069", 5, 2),
    ("0.469369369369", 3, 4),
    ("-0.0763702010715", 4, 4),
    ("-0.00206787489008", 5, 4),
    ("0.0744548107827", 3, 6),
    ("0.00393354771579", 4, 6),
    ("-0.000689291627989", 5, 6),
    ("0.00601642971226", 3, 8),
    ("0.000983386926042", 4, 8),
    ("-0.000235321870328", 5, 8),
    ("0.000201249794359", 3, 10),
    ("0.000485142401906", 4, 10),
    ("-4.70643739266E-05", 5, 10),
]


def phir(tau, delta):
    total = mp.mpf(0)
    for k, (n, t, d) in enumerate(TERMS):
        v = mp.mpf(n) * tau ** t
        if k < 3:
            total += v * (mp.e ** (-delta ** 2) - 1)
        elif k < 22:
            total += v * delta ** d
        else:
            total += v * delta ** d * mp.e ** (-delta ** 2)
    return total


def p(T, rho):
    tau, delta = TC / T, rho / RHOC
    return rho * R * T * (1 + delta * mp.diff(lambda x: phir(tau, x), delta))


def g(T, rho):
    tau, delta = TC / T, rho / RHOC
    return R * T * (phir(tau, delta) + mp.log(delta) +
                    delta * mp.diff(lambda x: phir(tau, x), delta))


def saturation(T):
    """Pressure and densities of the saturated liquid and vapour at T."""
    rho_l, rho_v = mp.findroot(lambda a, b: [p(T, a) - p(T, b),
                                             g(T, a) - g(T, b)], (125, 17))
    return p(T, rho_v), rho_l, rho_v


def main():
    P, T = mp.mpf(sys.argv[1]), mp.mpf(sys.argv[2])
    T = mp.findroot(lambda t: saturation(t)[0] - P, T)
    print("# helium, McCarty and Arp (1990): python3-mpmath %s" %
          mp.__version__)
    print("T_sat=%s K (%s F)" % (mp.nstr(T, 9),
                                 mp.nstr(T * mp.mpf("1.8") - mp.mpf("459.67"),
                                         9)))


main()
