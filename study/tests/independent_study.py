#!/usr/bin/python3
"""An independent calibration of a study file, run once to make the
reference values the study test compares against.

It reads the study with Python's own TOML reader, builds every design
point (characteristic values, design combinations by Turkstra's rule, the
design z as the largest factored sum times the divisor), finds each
Turkstra mode's design point by minimising |u|^2 / 2 on G(u) = 0 with
SciPy's SLSQP (the transformations from scipy.stats), and minimises the
weighted mean of (BETA - target)^2 with Nelder-Mead restarted until it
stands still. Nothing of veskalor's is used.

    /usr/bin/python3 independent_study.py fixtures/independent.toml > fixtures/independent-reference.txt

The search from the start took about 17 minutes; a second argument
x1,x2,... resumes at a point it printed on standard error, and the stored
reference was made so: from the start to 0.033937567676907046 at
1.014390870660843,1.0573258768713256,1.8221058669482155, then resumed there.
"""
import math
import sys
import tomllib

import numpy as np
from scipy import optimize, stats

EULER = 0.57721566490153286


def model(params, value):
    """The frozen scipy distribution of a model at a characteristic value."""
    m = params["bias"] * value
    v = params["cov"]
    dist = params["dist"].upper()
    if dist == "NORMAL":
        return stats.norm(loc=m, scale=v * m)
    if dist.startswith("LOGNOR"):
        zeta = math.sqrt(math.log1p(v * v))
        return stats.lognorm(s=zeta, scale=math.exp(math.log(m) - zeta * zeta / 2))
    if dist == "GUMBEL":
        scale = math.sqrt(6) / math.pi * v * m
        return stats.gumbel_r(loc=m - EULER * scale, scale=scale)
    if dist == "GAMMA":
        k = 1 / (v * v)
        return stats.gamma(a=k, scale=m / k)
    raise ValueError(dist)


def x_of(dist, u):
    # The far tails from the survival side keep their digits.
    return dist.isf(stats.norm.sf(u)) if u > 0 else dist.ppf(stats.norm.cdf(u))


def form_beta(resistance, loads):
    """BETA of G = R - sum of the loads: the nearest point of G = 0."""
    variables = [resistance] + loads
    signs = np.array([1.0] + [-1.0] * len(loads))

    def g(u):
        return float(sum(s * x_of(d, ui) for s, d, ui in zip(signs, variables, u)))

    def g_grad(u):
        grad = []
        for s, d, ui in zip(signs, variables, u):
            x = x_of(d, ui)
            grad.append(s * stats.norm.pdf(ui) / d.pdf(x))
        return np.array(grad)

    # Start: the means' images, then solve.
    u0 = np.zeros(len(variables))
    best = None
    for start in (u0, np.array([-3.0] + [3.0 / max(1, len(loads))] * len(loads))):
        result = optimize.minimize(
            lambda u: 0.5 * float(u @ u), start, jac=lambda u: u, method="SLSQP",
            constraints=[{"type": "eq", "fun": g, "jac": g_grad}],
            options={"ftol": 1e-15, "maxiter": 500})
        u = result.x
        # Polish by HL-RF steps: u = (grad . u - g) grad / |grad|^2, until the
        # point stands still.
        for _ in range(100):
            grad = g_grad(u)
            nxt = (grad @ u - g(u)) / (grad @ grad) * grad
            done = np.linalg.norm(nxt - u) <= 1e-13 * max(1.0, np.linalg.norm(u))
            u = nxt
            if done:
                break
        if abs(g(u)) > 1e-9:
            continue
        beta = math.copysign(math.sqrt(float(u @ u)), g(u0))
        if best is None or abs(beta) < abs(best):
            best = beta
    return best


class Study:
    def __init__(self, doc):
        self.doc = doc
        self.factors = doc["factors"]
        self.free = [n for n, f in self.factors.items() if "lower" in f]
        self.target = doc["study"]["target_beta"]
        self.points = []
        for situation in doc["situations"]:
            chi = situation["chi"]
            if isinstance(chi, dict):
                n = round((chi["to"] - chi["from"]) / chi["step"])
                chi = [chi["from"] + k * chi["step"] for k in range(n + 1)]
            weights = situation.get("weight", 1)
            if not isinstance(weights, list):
                weights = [weights] * len(chi)
            actions = situation["actions"]
            variable = [a for a in actions if doc["actions"][a]["kind"] == "variable"]
            permanent = [a for a in actions if doc["actions"][a]["kind"] == "permanent"]
            shares = situation.get("shares", [1 / len(variable)] * len(variable))
            if isinstance(shares, dict):
                shares = [shares[a] for a in variable]
            for c, w in zip(chi, weights):
                values = {a: (1 - c) / len(permanent) for a in permanent}
                values.update({a: c * s for a, s in zip(variable, shares)})
                self.points.append(dict(situation=situation, chi=c, weight=w, values=values,
                                        variable=variable, permanent=permanent,
                                        target=situation.get("target_beta", self.target)))
        total = sum(p["weight"] for p in self.points)
        for p in self.points:
            p["weight"] /= total

    def value(self, name, action, f):
        binding = self.doc["actions"][action].get("factors", {})
        return f[binding.get(name, name)]

    def design(self, point, f):
        """The largest factored sum over equations and leading actions."""
        best = None
        for equation in self.doc["equations"]:
            if equation["name"] not in point["situation"].get("equations", [e["name"] for e in self.doc["equations"]]):
                continue
            for lead in point["variable"]:
                total = 0.0
                for term in equation["terms"]:
                    names = [n.strip() for n in term.split("*")]
                    *factor_names, who = names
                    if who == "lead":
                        carried = [lead]
                    elif who == "acc":
                        carried = [a for a in point["variable"] if a != lead]
                    else:
                        carried = [who] if who in point["values"] else []
                    for a in carried:
                        product = point["values"][a]
                        for n in factor_names:
                            product *= self.value(n, a, f)
                        total += product
                # Sums equal but for rounding (6.10a with every action at psi_0)
                # keep the first.
                if best is None or total > best[0] * (1 + 1e-12):
                    best = (total, equation["name"], lead)
        resistance = self.doc["resistances"][point["situation"]["resistance"]]
        return f[resistance["divisor"]] * best[0], best[1], best[2]

    def betas(self, point, f):
        z, equation, lead = self.design(point, f)
        resistance = model(self.doc["resistances"][point["situation"]["resistance"]], z)
        modes = {}
        for leading in point["variable"]:
            loads = []
            for a, v in point["values"].items():
                if v <= 0:
                    continue
                action = self.doc["actions"][a]
                if action["kind"] == "permanent":
                    loads.append(model(action, v))
                else:
                    loads.append(model(action["leading" if a == leading else "accompanying"], v))
            modes[leading] = form_beta(resistance, loads)
        governing = min(modes, key=lambda a: modes[a])
        return z, equation, lead, modes, governing

    def factors_at(self, x):
        f = {n: factor["value"] for n, factor in self.factors.items()}
        f.update(dict(zip(self.free, x)))
        return f

    def objective(self, x):
        for name, xi in zip(self.free, x):
            if not self.factors[name]["lower"] <= xi <= self.factors[name]["upper"]:
                return 1e10
        f = self.factors_at(x)
        total = 0.0
        for p in self.points:
            beta = min(self.betas(p, f)[3].values())
            total += p["weight"] * (beta - p["target"]) ** 2
        return total


def main():
    with open(sys.argv[1], "rb") as file:
        doc = tomllib.load(file)
    study = Study(doc)
    start = [doc["factors"][n]["value"] for n in study.free]
    # A point an earlier run printed ("# Nelder-Mead: ... at [...]") resumes
    # the search there, with the small simplex of a restart.
    resumed = len(sys.argv) > 2
    x = np.array([float(v) for v in sys.argv[2].split(",")] if resumed else start)
    value = study.objective(x)
    step = 1e-3 if resumed else 0.02
    while True:
        result = optimize.minimize(study.objective, x, method="Nelder-Mead",
                                   options={"xatol": 1e-7, "fatol": 1e-12, "maxiter": 3000,
                                            "initial_simplex": [x] + [x + step * np.eye(len(x))[i] for i in range(len(x))]})
        print(f"# Nelder-Mead: {result.fun!r} at {list(result.x)!r}", file=sys.stderr, flush=True)
        step = 1e-3  # each restart from the point found, on a small simplex
        if result.fun >= value - 1e-12:
            break
        x, value = result.x, result.fun
    print("# independent_study.py on independent.toml: the objective, the free factors at its")
    print("# optimum, and per design point BETA at the start and at the optimum with the design")
    print("# combination and governing mode at the optimum.")
    print(f"objective {value:.15e}")
    for name, xi in zip(study.free, x):
        print(f"factor {name} {xi:.12f}")
    f0 = study.factors_at(start)
    f = study.factors_at(x)
    for p in study.points:
        beta0 = min(study.betas(p, f0)[3].values())
        z, equation, lead, modes, governing = study.betas(p, f)
        print(f"point {p['situation']['name'].replace(' ', '_')} {p['chi']:.3f} {beta0:.12f} "
              f"{min(modes.values()):.12f} {z:.12f} {equation} {lead} {governing}")


main()
