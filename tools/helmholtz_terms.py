# helmholtz_terms.py - the one evaluator of the equations of state in
# shared/data/coolprop-fluids that the reference tools share: the file's
# residual term kinds (Power with its exponential factor, Lemmon2005 with
# its factor exp(-tau^m), Exponential, Gaussian, GaoB, NonAnalytic) and ideal-gas kinds (Lead, LogTau, Power,
# PlanckEinstein and its variants, CP0Constant, CP0PolyT, the reference
# offset), with their derivatives, the properties built on them and the
# phase equilibrium of the equation. python3-mpmath, at the caller's
# precision; imported by the tools beside it.
import json
import os

import mpmath as mp


def load(data_dir, file, equation):
    """The equation of FILE.json named by its citation key."""
    path = os.path.join(data_dir, "coolprop-fluids", file + ".json")
    for eos in json.load(open(path))["EOS"]:
        if eos["BibTeX_EOS"] == equation:
            return eos
    raise SystemExit("no equation " + equation + " in " + path)


def nasa_glenn_rows(data_dir, species_list):
    """CSV rows of (class, species) pairs: the first temperature interval of
    each species' NASA Glenn polynomial, its range and 7 coefficients."""
    lines = open(os.path.join(data_dir, "nasa-glenn-thermo.inp")).read()
    lines = lines.splitlines()
    rows = []
    for cls, species in species_list:
        at = next(i for i, l in enumerate(lines)
                  if l[:18].strip() == species)
        # First interval: its range line, then 5 + 2 coefficients.
        rng = lines[at + 2]
        t_low, t_high = float(rng[:11]), float(rng[11:21])
        text = (lines[at + 3] + lines[at + 4][:32]).replace("D", "E")
        a = [float(text[k * 16:(k + 1) * 16]) for k in range(7)]
        rows.append("%s,%s,%g,%g,%s" % (cls, species.split(",")[0], t_low,
                                        t_high, ",".join("%.10e" % x
                                                         for x in a)))
    return rows


def ancillaries(data_dir, file):
    path = os.path.join(data_dir, "coolprop-fluids", file + ".json")
    return json.load(open(path))["ANCILLARIES"]


def _f(x):
    return mp.mpf(x)


def _exp_factor(x, power, u, du, ddu):
    """x^power e^u with its first two derivatives in x."""
    value = x ** power * mp.exp(u)
    a = power / x + du
    return value, value * a, value * (a * a - power / x ** 2 + ddu)


class Fluid:
    """The fluid's equation: P kPa, h kJ/kg, s kJ/kg-K, cp and cv kJ/kg-K,
    w m/s of T K and the reduced density delta; `molar_mass` kg/mol
    replaces the file's."""

    RESIDUAL = {"ResidualHelmholtzPower", "ResidualHelmholtzLemmon2005",
                "ResidualHelmholtzExponential",
                "ResidualHelmholtzGaussian", "ResidualHelmholtzGaoB",
                "ResidualHelmholtzNonAnalytic"}
    IDEAL = {"IdealGasHelmholtzLead", "IdealGasHelmholtzLogTau",
             "IdealGasHelmholtzPower", "IdealGasHelmholtzPlanckEinstein",
             "IdealGasHelmholtzPlanckEinsteinGeneralized",
             "IdealGasHelmholtzPlanckEinsteinFunctionT",
             "IdealGasHelmholtzEnthalpyEntropyOffset",
             "IdealGasHelmholtzCP0Constant", "IdealGasHelmholtzCP0PolyT"}

    def __init__(self, eos, molar_mass=None):
        red = eos["STATES"]["reducing"]
        self.Tc, rhoc = _f(red["T"]), _f(red["rhomolar"])
        self.M = _f(molar_mass or eos["molar_mass"])
        self.R = _f(eos["gas_constant"]) / self.M / 1000  # kJ/kg-K
        self.rho_crit = rhoc * self.M  # kg/m3
        self.alphar = eos["alphar"]
        self.alpha0 = eos["alpha0"]
        unknown = ({a["type"] for a in self.alphar} - self.RESIDUAL) | (
            {a["type"] for a in self.alpha0} - self.IDEAL)
        if unknown:
            raise SystemExit("terms not evaluated here: " + str(unknown))

    # Residual part: phir and its derivatives, keys "", d, dd, t, tt, dt.
    def residual(self, tau, delta):
        tau, delta = _f(tau), _f(delta)
        r = dict.fromkeys(("", "d", "dd", "t", "tt", "dt"), mp.mpf(0))
        for a in self.alphar:
            kind = a["type"]
            if kind == "ResidualHelmholtzNonAnalytic":
                for key, order in (("", (0, 0)), ("d", (0, 1)),
                                   ("dd", (0, 2)), ("t", (1, 0)),
                                   ("tt", (2, 0)), ("dt", (1, 1))):
                    r[key] += mp.diff(
                        lambda x, y: self._non_analytic(x, y, a),
                        (tau, delta), order)
                continue
            for k in range(len(a["n"])):
                n, t, d = _f(a["n"][k]), _f(a["t"][k]), a["d"][k]
                # The term n F(delta) G(tau): F = delta^d e^u, G = tau^t e^v.
                u = du = ddu = v = dv = ddv = mp.mpf(0)
                if kind in ("ResidualHelmholtzPower",
                            "ResidualHelmholtzLemmon2005"):
                    l = a["l"][k]
                    if l > 0:
                        u, du = -delta ** l, -l * delta ** (l - 1)
                        ddu = -l * (l - 1) * delta ** (l - 2)
                    m = _f(a["m"][k]) if "m" in a else 0
                    if m > 0:
                        v, dv = -tau ** m, -m * tau ** (m - 1)
                        ddv = -m * (m - 1) * tau ** (m - 2)
                elif kind == "ResidualHelmholtzExponential":
                    g, l = _f(a["g"][k]), a["l"][k]
                    u, du = -g * delta ** l, -g * l * delta ** (l - 1)
                    ddu = -g * l * (l - 1) * delta ** (l - 2)
                elif kind == "ResidualHelmholtzGaussian":
                    eta, eps = _f(a["eta"][k]), _f(a["epsilon"][k])
                    beta, gamma = _f(a["beta"][k]), _f(a["gamma"][k])
                    u, du, ddu = (-eta * (delta - eps) ** 2,
                                  -2 * eta * (delta - eps), -2 * eta)
                    v, dv, ddv = (-beta * (tau - gamma) ** 2,
                                  -2 * beta * (tau - gamma), -2 * beta)
                else:  # GaoB
                    eta, eps = _f(a["eta"][k]), _f(a["epsilon"][k])
                    beta, gamma = _f(a["beta"][k]), _f(a["gamma"][k])
                    b = _f(a["b"][k])
                    u, du, ddu = (eta * (delta - eps) ** 2,
                                  2 * eta * (delta - eps), 2 * eta)
                    q = beta * (tau - gamma) ** 2 + b
                    v, dv = 1 / q, -2 * beta * (tau - gamma) / q ** 2
                    ddv = -2 * beta / q ** 2 + 8 * (beta * (tau - gamma)) ** 2 / q ** 3
                F, Fd, Fdd = _exp_factor(delta, d, u, du, ddu)
                G, Gt, Gtt = _exp_factor(tau, t, v, dv, ddv)
                r[""] += n * F * G
                r["d"] += n * Fd * G
                r["dd"] += n * Fdd * G
                r["t"] += n * F * Gt
                r["tt"] += n * F * Gtt
                r["dt"] += n * Fd * Gt
        return r

    @staticmethod
    def _non_analytic(tau, delta, a):
        # Span and Wagner's terms for the critical region.
        total = mp.mpf(0)
        sq = (delta - 1) ** 2
        for n, aa, b, beta, A, B, C, D in zip(
                a["n"], a["a"], a["b"], a["beta"], a["A"], a["B"], a["C"],
                a["D"]):
            theta = (1 - tau) + _f(A) * sq ** (1 / (2 * _f(beta)))
            dist = theta ** 2 + _f(B) * sq ** _f(aa)
            psi = mp.e ** (-_f(C) * sq - _f(D) * (tau - 1) ** 2)
            total += _f(n) * dist ** _f(b) * delta * psi
        return total

    # Ideal part: phi0 and its tau derivatives, keys "", t, tt.
    def ideal(self, tau, delta):
        tau, delta = _f(tau), _f(delta)
        r = {"": mp.log(delta), "t": mp.mpf(0), "tt": mp.mpf(0)}

        def add(value, t, tt):
            r[""] += value
            r["t"] += t
            r["tt"] += tt

        def planck(n, theta):  # n ln(1 - e^(-theta tau))
            e = mp.exp(theta * tau)
            add(n * mp.log(1 - 1 / e), n * theta / (e - 1),
                -n * theta ** 2 * e / (e - 1) ** 2)

        for a in self.alpha0:
            kind = a["type"]
            if kind in ("IdealGasHelmholtzLead",
                        "IdealGasHelmholtzEnthalpyEntropyOffset"):
                add(_f(a["a1"]) + _f(a["a2"]) * tau, _f(a["a2"]), 0)
            elif kind == "IdealGasHelmholtzLogTau":
                c = _f(a["a"])
                add(c * mp.log(tau), c / tau, -c / tau ** 2)
            elif kind == "IdealGasHelmholtzPower":
                for n, t in zip(a["n"], a["t"]):
                    n, t = _f(n), _f(t)
                    add(n * tau ** t, n * t * tau ** (t - 1),
                        n * t * (t - 1) * tau ** (t - 2))
            elif kind == "IdealGasHelmholtzPlanckEinstein":
                for n, t in zip(a["n"], a["t"]):
                    planck(_f(n), _f(t))
            elif kind == "IdealGasHelmholtzPlanckEinsteinFunctionT":
                for n, v in zip(a["n"], a["v"]):
                    planck(_f(n), _f(v) / _f(a["Tcrit"]))
            elif kind == "IdealGasHelmholtzPlanckEinsteinGeneralized":
                for n, t, c, d in zip(a["n"], a["t"], a["c"], a["d"]):
                    n, t, c, d = _f(n), _f(t), _f(c), _f(d)
                    e = d * mp.exp(t * tau)
                    add(n * mp.log(c + e), n * t * e / (c + e),
                        n * t ** 2 * e * c / (c + e) ** 2)
            else:
                # cp0/R = sum c T^t from T0 (the constant kind: t = 0),
                # with T = Tc/tau on the term's own Tc.
                if kind == "IdealGasHelmholtzCP0Constant":
                    terms = [(a["cp_over_R"], 0)]
                else:
                    terms = list(zip(a["c"], a["t"]))
                Tc, T0 = _f(a["Tc"]), _f(a["T0"])
                tau0 = Tc / T0
                for c, t in terms:
                    c = _f(c)
                    if t == 0:
                        add(c - c * tau / tau0 + c * mp.log(tau / tau0),
                            c / tau - c / tau0, -c / tau ** 2)
                    elif t == -1:
                        raise SystemExit("cp0 term in 1/T not evaluated here")
                    else:
                        t = _f(t)
                        add(-c * Tc ** t * tau ** -t / (t * (t + 1)) -
                            c * T0 ** (t + 1) * tau / (Tc * (t + 1)) +
                            c * T0 ** t / t,
                            c * Tc ** t * tau ** (-t - 1) / (t + 1) -
                            c * T0 ** (t + 1) / (Tc * (t + 1)),
                            -c * Tc ** t * tau ** (-t - 2))
        return r

    def phir(self, tau, delta):
        return self.residual(tau, delta)[""]

    def phi0(self, tau, delta):
        return self.ideal(tau, delta)[""]

    def p(self, T, delta):
        r = self.residual(self.Tc / T, delta)
        return delta * self.rho_crit * self.R * T * (1 + delta * r["d"])

    def dp_drho(self, T, delta):
        """(dP/drho)_T, kPa per kg/m3."""
        r = self.residual(self.Tc / T, delta)
        return self.R * T * (1 + 2 * delta * r["d"] + delta ** 2 * r["dd"])

    def h(self, T, delta):
        tau = self.Tc / T
        r, i = self.residual(tau, delta), self.ideal(tau, delta)
        return self.R * T * (1 + tau * (i["t"] + r["t"]) + delta * r["d"])

    def s(self, T, delta):
        tau = self.Tc / T
        r, i = self.residual(tau, delta), self.ideal(tau, delta)
        return self.R * (tau * (i["t"] + r["t"]) - i[""] - r[""])

    def g(self, T, delta):
        return self.h(T, delta) - T * self.s(T, delta)

    def props(self, T, delta):
        """Every single-phase property at (T, delta): P, h, s, cp, cv, w, Z
        and the fugacity f kPa."""
        tau = self.Tc / T
        r, i = self.residual(tau, delta), self.ideal(tau, delta)
        rho = delta * self.rho_crit
        Z = 1 + delta * r["d"]
        cv = -self.R * tau ** 2 * (i["tt"] + r["tt"])
        num = (1 + delta * r["d"] - delta * tau * r["dt"]) ** 2
        den = 1 + 2 * delta * r["d"] + delta ** 2 * r["dd"]
        cp = cv + self.R * num / den
        w2 = 1000 * self.R * T * (den - num / (tau ** 2 * (i["tt"] + r["tt"])))
        P = rho * self.R * T * Z
        ln_phi = r[""] + delta * r["d"] - mp.log(Z)
        return {"P": P, "rho": rho,
                "h": self.R * T * (1 + tau * (i["t"] + r["t"]) + delta * r["d"]),
                "s": self.R * (tau * (i["t"] + r["t"]) - i[""] - r[""]),
                "cp": cp, "cv": cv, "w": mp.sqrt(w2), "Z": Z,
                "f": P * mp.exp(ln_phi)}

    def cv0(self, T):
        """Ideal-gas isochoric heat capacity, kJ/kg-K."""
        tau = self.Tc / T
        return -self.R * tau ** 2 * self.ideal(tau, 1)["tt"]

    def saturation(self, T, rho_l, rho_v):
        """The reduced densities of saturated liquid and vapour at T: equal
        pressure and Gibbs energy, by Newton's method from the densities
        rho_l and rho_v kg/m3."""
        tau = self.Tc / _f(T)
        dl, dv = _f(rho_l) / self.rho_crit, _f(rho_v) / self.rho_crit
        for _ in range(100):
            rl, rv = self.residual(tau, dl), self.residual(tau, dv)
            Jl, Jv = dl * (1 + dl * rl["d"]), dv * (1 + dv * rv["d"])
            Kl = dl * rl["d"] + rl[""] + mp.log(dl)
            Kv = dv * rv["d"] + rv[""] + mp.log(dv)
            dJl = 1 + 2 * dl * rl["d"] + dl ** 2 * rl["dd"]
            dJv = 1 + 2 * dv * rv["d"] + dv ** 2 * rv["dd"]
            dKl = 2 * rl["d"] + dl * rl["dd"] + 1 / dl
            dKv = 2 * rv["d"] + rv["dd"] * dv + 1 / dv
            det = dJv * dKl - dJl * dKv
            step_l = ((Kv - Kl) * dJv - (Jv - Jl) * dKv) / det
            step_v = ((Kv - Kl) * dJl - (Jv - Jl) * dKl) / det
            while dl + step_l <= 0 or dv + step_v <= 0:
                step_l, step_v = step_l / 2, step_v / 2
            dl, dv = dl + step_l, dv + step_v
            if abs(step_l) < 1e-20 * dl and abs(step_v) < 1e-20 * dv:
                return dl, dv
        raise SystemExit("no phase equilibrium at %s K" % mp.nstr(T, 8))

    def delta_of(self, T, P, rho):
        """The reduced density at (T, P) by Newton's method from rho."""
        T, P = _f(T), _f(P)
        delta = _f(rho) / self.rho_crit
        for _ in range(200):
            step = (self.p(T, delta) - P) / (
                self.dp_drho(T, delta) * self.rho_crit)
            while delta - step <= 0:
                step /= 2
            delta -= step
            if abs(step) < 1e-20 * delta:
                return delta
        raise SystemExit("no density at %s K, %s kPa" % (mp.nstr(T, 8),
                                                         mp.nstr(P, 8)))

    def state_of(self, P, prop, value, T, rho):
        """(T, delta) where the pressure is P and prop (h or s) is value."""
        return mp.findroot(lambda t, x: [self.p(t, x) - P,
                                         prop(t, x) - value],
                           (_f(T), _f(rho) / self.rho_crit))


def ancillary(anc, T, molar_mass):
    """An ancillary of the file at T K: pressures in kPa, densities in
    kg/m3."""
    T = _f(T)
    Tr = _f(anc["T_r"])
    theta = 1 - T / Tr
    total = mp.fsum(_f(n) * theta ** _f(t) for n, t in zip(anc["n"], anc["t"]))
    if anc["using_tau_r"]:
        total *= Tr / T
    kind = anc["type"]
    value = _f(anc["reducing_value"])
    value *= (1 + total) if kind == "rhoLnoexp" else mp.exp(total)
    if kind in ("pL", "pV", "pS"):
        return value / 1000
    return value * _f(molar_mass)
