#!/usr/bin/env python3
"""Independent values for the calibration tests, computed once and stored in
the tests: a FORM solve of its own (HL-RF with exact transforms, from the
means) and minimisers of its own (golden section for one factor, Nelder-Mead
restarted to convergence for several), on the studies of the fixtures."""
import math

def Phi_upper(z):
    return 0.5 * math.erfc(z / math.sqrt(2))

def inv_upper(q):
    # z with Phi(-z) = q, by bisection then Newton.
    lo, hi = -40.0, 40.0
    for _ in range(200):
        mid = (lo + hi) / 2
        if Phi_upper(mid) > q: lo = mid
        else: hi = mid
    return (lo + hi) / 2

def phi(z):
    return math.exp(-z * z / 2) / math.sqrt(2 * math.pi)

class Normal:
    def __init__(self, mean, cov):
        self.m, self.s = mean, mean * cov
    def x(self, u): return self.m + self.s * u
    def dx(self, u): return self.s
    def u0(self): return 0.0

class Lognormal:
    def __init__(self, mean, cov):
        self.z = math.sqrt(math.log1p(cov * cov))
        self.l = math.log(mean) - self.z * self.z / 2
    def x(self, u): return math.exp(self.l + self.z * u)
    def dx(self, u): return self.z * self.x(u)
    def u0(self): return self.z / 2  # the mean

class Gumbel:
    def __init__(self, mean, cov):
        self.a = 1.2825498 / (cov * mean)
        self.c = mean - 0.57721566 / self.a
    def x(self, u):
        # F(x) = Phi(u): -ln F = -log1p(-Phi(-u)) for u > 0, -ln Phi(u) otherwise
        lnF = math.log1p(-Phi_upper(u)) if u > 0 else math.log(Phi_upper(-u))
        return self.c - math.log(-lnF) / self.a
    def dx(self, u):
        x = self.x(u)
        e = math.exp(-self.a * (x - self.c))
        f = self.a * e * math.exp(-e)
        return phi(u) / f
    def u0(self):
        mean = self.c + 0.57721566 / self.a
        F = math.exp(-math.exp(-self.a * (mean - self.c)))
        return -inv_upper(F)

def form(variables):
    """variables: list of (model, sign); G = sum sign * x. BETA by HL-RF."""
    u = [m.u0() for m, _ in variables]
    for _ in range(500):
        g = sum(s * m.x(ui) for (m, s), ui in zip(variables, u))
        grad = [s * m.dx(ui) for (m, s), ui in zip(variables, u)]
        gg = sum(v * v for v in grad)
        gu = sum(a * b for a, b in zip(grad, u))
        new = [(gu - g) / gg * v for v in grad]
        step = max(abs(a - b) for a, b in zip(new, u))
        u = new
        if step < 1e-13:
            break
    g = sum(s * m.x(ui) for (m, s), ui in zip(variables, u))
    grad = [s * m.dx(ui) for (m, s), ui in zip(variables, u)]
    return -sum(a * b for a, b in zip(grad, u)) / math.sqrt(sum(v * v for v in grad))

FAMILY = {"NORMAL": Normal, "LOGNOR": Lognormal, "GUMBEL": Gumbel}

def integral_beta(resistance, loads, n=400, span=10.0):
    """-Phi^-1 of P(R < sum of two loads) for a lognormal R: R's cdf in closed
    form at the loads' sum, the two loads by a tensor Simpson rule over
    [-span, span] in standard normal space (n intervals each)."""
    h = 2 * span / n
    nodes = [-span + h * k for k in range(n + 1)]
    simpson = [h / 3 * (1 if k in (0, n) else 4 if k % 2 else 2) for k in range(n + 1)]
    first = [(w * phi(u), loads[0].x(u)) for w, u in zip(simpson, nodes)]
    second = [(w * phi(u), loads[1].x(u)) for w, u in zip(simpson, nodes)]
    pf = 0.0
    for wa, a in first:
        inner = 0.0
        for wb, b in second:
            t = a + b
            if t > 0:
                inner += wb * Phi_upper(-(math.log(t) - resistance.l) / resistance.z)
        pf += wa * inner
    return inv_upper(pf)

def integral_factor(case, target):
    """The resistance factor whose integrated index is the target, by the
    secant method on the index (which falls as the factor grows)."""
    def beta(f):
        (name, fam, bias, cov, factor) = case["variables"][0]
        loads = case["sets"][0]
        xn1 = sum(v[4] * x for v, x in zip(case["variables"][1:], loads)) / f
        models = [FAMILY[v[1]](v[2] * x, v[3]) for v, x in zip(case["variables"][1:], loads)]
        return integral_beta(Lognormal(bias * xn1, cov), models) - target
    a, b = 0.86, 0.88
    fa, fb = beta(a), beta(b)
    while abs(b - a) > 1e-12 * b:
        a, b, fa = b, b - fb * (b - a) / (fb - fa), fb
        fb = beta(b)
    return b

def beta_of(case, loads, factors):
    """case: dict(target, variables=[(name, family, bias, cov, factor)]); loads Xn(2..n)."""
    f = [factors.get(v[0], v[4]) for v in case["variables"]]
    xn1 = sum(fi * xi for fi, xi in zip(f[1:], loads)) / f[0]
    variables = []
    for i, (name, fam, bias, cov, factor) in enumerate(case["variables"]):
        xn = xn1 if i == 0 else loads[i - 1]
        variables.append((FAMILY[fam](bias * xn, cov), 1.0 if i == 0 else -1.0))
    return form(variables)

def loss(kind, d):
    if kind == "sym": return d * d
    c = 4.35 * d
    return c + math.exp(-c) - 1

def objective(study, kind, names, x, weights):
    factors = dict(zip(names, x))
    total = wsum = 0.0
    for c, case in enumerate(study):
        for s, loads in enumerate(case["sets"]):
            w = weights.get((c + 1, s + 1), weights.get((c + 1, 0), 1.0))
            if w == 0: continue
            total += w * loss(kind, beta_of(case, loads, factors) - case["target"])
            wsum += w
    return total / wsum

def golden(f, lo, hi, tol=1e-12):
    g = (math.sqrt(5) - 1) / 2
    a, b = lo, hi
    c, d = b - g * (b - a), a + g * (b - a)
    fc, fd = f(c), f(d)
    while b - a > tol * (abs(a) + abs(b)):
        if fc < fd: b, d, fd = d, c, fc; c = b - g * (b - a); fc = f(c)
        else: a, c, fc = c, d, fd; d = a + g * (b - a); fd = f(d)
    return (a + b) / 2

def nelder_mead(f, x0, lo, hi, step=0.05, tol=1e-13, rounds=6):
    clamp = lambda x: [min(max(v, l), h) for v, l, h in zip(x, lo, hi)]
    F = lambda x: f(clamp(x))
    x = list(x0)
    for _ in range(rounds):
        n = len(x)
        simplex = [x] + [[x[j] * (1 + step) if j == i else x[j] for j in range(n)] for i in range(n)]
        values = [F(p) for p in simplex]
        for _ in range(4000):
            order = sorted(range(n + 1), key=lambda i: values[i])
            simplex = [simplex[i] for i in order]; values = [values[i] for i in order]
            if max(abs(simplex[i][j] - simplex[0][j]) for i in range(1, n + 1) for j in range(n)) < tol: break
            centroid = [sum(p[j] for p in simplex[:-1]) / n for j in range(n)]
            worst = simplex[-1]
            r = [c + (c - w) for c, w in zip(centroid, worst)]; fr = F(r)
            if fr < values[0]:
                e = [c + 2 * (c - w) for c, w in zip(centroid, worst)]; fe = F(e)
                simplex[-1], values[-1] = (e, fe) if fe < fr else (r, fr)
            elif fr < values[-2]:
                simplex[-1], values[-1] = r, fr
            else:
                k = [c + 0.5 * (w - c) for c, w in zip(centroid, worst)]; fk = F(k)
                if fk < values[-1]: simplex[-1], values[-1] = k, fk
                else:
                    simplex = [simplex[0]] + [[b + 0.5 * (p - b) for p, b in zip(q, simplex[0])] for q in simplex[1:]]
                    values = [values[0]] + [F(p) for p in simplex[1:]]
        x = clamp(simplex[0])
        step /= 10
    return x

PUBLISHED = [{"target": 4.3, "variables": [("Resistance", "LOGNOR", 1.292, 0.150, 0.873),
                                             ("Dead", "NORMAL", 1.000, 0.100, 1.040),
                                             ("Live", "GUMBEL", 0.659, 0.200, 1.434)],
              "sets": [(2.000, 4.555)]}]

RATIOS = [round(0.1 * k, 3) for k in range(1, 10)]
STUDY = [
    {"target": 3.8, "variables": [("Steel", "LOGNOR", 1.100, 0.080, 1.100), ("Dead", "NORMAL", 1.000, 0.100, 1.350),
                                  ("Live", "GUMBEL", 0.600, 0.250, 1.500)],
     "sets": [(round(1 - r, 3), r) for r in RATIOS]},
    {"target": 4.2, "variables": [("Concrete", "LOGNOR", 1.200, 0.150, 1.500), ("Dead", "NORMAL", 1.000, 0.100, 1.350),
                                  ("Live", "GUMBEL", 0.600, 0.250, 1.500)],
     "sets": [(round(1 - r, 3), r) for r in RATIOS]},
]
WEIGHTS = {(1, 0): 2.0, (2, 5): 0.0, (2, 9): 3.0}

if __name__ == "__main__":
    f = golden(lambda x: objective(PUBLISHED, "sym", ["Resistance"], [x], {}), 0.5, 1.5)
    print("published Resistance %.10g (1/f %.6g), BETA %.10g" % (f, 1 / f, beta_of(PUBLISHED[0], PUBLISHED[0]["sets"][0], {"Resistance": f})))
    print("published Resistance on the integrated index %.10g" % integral_factor(PUBLISHED[0], 4.3))
    for kind, weights in (("sym", {}), ("asym", WEIGHTS)):
        live = golden(lambda x: objective(STUDY, kind, ["Live"], [x], weights), 0.5, 10.0)
        print(kind, "Live alone %.10g" % live)
        names = ["Steel", "Concrete", "Live"]
        x = nelder_mead(lambda x: objective(STUDY, kind, names, x, weights), [1.1, 1.5, 1.5], [0.01] * 3, [100] * 3)
        print(kind, "three", " ".join("%s %.10g" % p for p in zip(names, x)))
        x = nelder_mead(lambda x: objective(STUDY, kind, names, x, weights), [1.1, 1.5, 1.3], [0.01, 0.01, 1.0], [100, 100, 1.3])
        print(kind, "three, Live in 1:1.3", " ".join("%s %.10g" % p for p in zip(names, x)))
