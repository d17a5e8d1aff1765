# Authors the track templates: the ground profile from a list of features, then everything
# that sits on it. Deterministic per level.
import json, math, random, sys
import os
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
WORLDS = {
  "Forest": dict(fill="TrackForestFill", edge="TrackForestEdge", props=[("TrackTree", 1.6), ("TrackBush", 1.3), ("TrackMushroom", 1.0)],
                 far="TrackForestFar", near="TrackForestNear", clouds="TrackClouds", sky=[0.56, 0.83, 1.0, 1], base=3300),
  "Desert": dict(fill="TrackDesertFill", edge="TrackDesertEdge", props=[("TrackCactus", 1.5), ("TrackRock", 1.2)],
                 far="TrackDesertFar", near="TrackDesertNear", clouds="TrackClouds", sky=[1.0, 0.88, 0.62, 1], base=3500),
  "Snow": dict(fill="TrackSnowFill", edge="TrackSnowEdge", props=[("TrackSnowPine", 1.6), ("TrackSnowman", 1.2)],
               far="TrackSnowFar", near="TrackSnowNear", clouds="TrackClouds", sky=[0.75, 0.88, 1.0, 1], base=3700),
  "Volcanic": dict(fill="TrackVolcanicFill", edge="TrackVolcanicEdge", props=[("TrackLavaRock", 1.3), ("TrackDeadTree", 1.5)],
                   far="TrackVolcanicFar", near="TrackVolcanicNear", clouds="TrackVolcanicClouds", sky=[0.95, 0.62, 0.5, 1], base=3900),
}
FEATURES = {  # what each world's tracks are made of, by weight
  "Forest": ["hill", "rollers", "kicker", "kicker", "straight", "valley", "platform"],
  "Desert": ["dune", "dune", "kicker", "bigkicker", "rollers", "straight", "platform"],
  "Snow": ["descent", "kicker", "bigkicker", "descent", "rollers", "valley", "platform"],
  "Volcanic": ["rollers", "kicker", "bigkicker", "valley", "platform", "hill", "straight"],
}

# The race components on the pickup markers; the race record is the shared data asset.
COIN = {"type": "Coin", "raceInfo": "RaceInfoData"}
CRATE = {"type": "Crate", "raceInfoData": "RaceInfoData"}
DEBRIS = {"type": "Debris"}
# An impulse: a continuous force for a single step barely moves a 240-unit car.
BOOST_PAD = {"type": "BoostPad", "forceMode": "Impulse"}
# The Parallaxer's reference view (80 units tall) in 16:9, and the tiles it lays out in it: one
# of each piece, 20 spare, and one more for every piece laid while the view is not yet covered.
VIEW_WIDTH = 80 * 16 / 9
TILE_OVERLAP = 1.01
VIEW_LEFT = -VIEW_WIDTH / 2
def parallax_tiles(widths):
    total, extra = 0.0, 20
    for wd in widths:
        total += wd
        if total < VIEW_WIDTH: extra += 1
    i = 0
    while total < VIEW_WIDTH:
        total += widths[i % len(widths)]; extra += 1; i += 1
    return len(widths) + extra

class Track:
    def __init__(self, world, level):
        self.w = WORLDS[world]; self.world = world; self.level = level
        self.rng = random.Random(hash((world, level)) & 0xffffffff if False else (sum(map(ord, world)) * 31 + level))
        self.knots = []   # (x, y, sharp)
        self.x, self.y = -80.0, 0.0
        self.knots.append((self.x, self.y, False))
        self.coins, self.crates, self.debris, self.pads, self.jumps, self.platforms = [], [], [], [], [], []
    def to(self, dx, dy, sharp=False):
        self.x += dx; self.y += dy
        self.knots.append((self.x, self.y, sharp))
    def flat(self, length, step=40):
        n = max(1, int(length // step))
        for _ in range(n): self.to(length / n, 0)
    # Features -------------------------------------------------------------------------
    def coin_row(self, x0, n, gap=4.0, lift=2.0):
        for i in range(n): self.coins.append(("ground", x0 + i * gap, lift))
    def straight(self):
        self.flat(80)
        self.coin_row(self.x - 60, 8)
    def hill(self, h=None):
        h = h or self.rng.uniform(10, 22); w = h * 6.5
        self.to(w * 0.25, h * 0.35); self.to(w * 0.25, h * 0.65); self.to(w * 0.25, -h * 0.65); self.to(w * 0.25, -h * 0.35)
        self.flat(30)
    def dune(self):
        h = self.rng.uniform(20, 34); w = h * 7
        self.to(w * 0.3, h * 0.4); self.to(w * 0.2, h * 0.6); self.to(w * 0.2, -h * 0.5); self.to(w * 0.3, -h * 0.5)
        self.flat(40)
    def rollers(self):
        x0 = self.x; n = self.rng.randint(3, 5); h = self.rng.uniform(3, 5); w = 36
        for _ in range(n): self.to(w / 2, h); self.to(w / 2, -h)
        self.coins += [("abs", x0 + w * (i + 0.5), self.ground_guess(x0, h) + h + 2.5) for i in range(n)]
        self.flat(30)
    def ground_guess(self, x, h): return self.y
    def valley(self):
        d = self.rng.uniform(12, 24); w = d * 6.5
        self.to(w * 0.25, -d * 0.35); self.to(w * 0.25, -d * 0.65); self.to(w * 0.25, d * 0.65); self.to(w * 0.25, d * 0.35)
        self.flat(30)
    def descent(self):
        d = self.rng.uniform(25, 45)
        self.to(d * 1.2, -d * 0.3); self.to(d * 1.3, -d * 0.45); self.to(d * 1.2, -d * 0.25)
        self.flat(40)
    def kicker(self, h=None, pad=False):
        h = h or self.rng.uniform(7, 11); run = h / 0.42
        self.flat(50)
        if pad: self.pads.append(self.x - 30)
        sx, sy = self.x, self.y
        self.to(run * 0.5, h * 0.3); self.to(run * 0.5, h * 0.7, sharp=True)
        lipx, lipy = self.x, self.y
        self.jumps.append((sx + run * 0.6, sy + h * 0.5))
        # Flight line of coins over the landing, then a long downhill to land on.
        for i in range(1, 7):
            t = i / 7.0
            self.coins.append(("abs", lipx + 70 * t, lipy + 2 + 12 * 4 * t * (1 - t) * (0.6 + h / 25) - 8 * t * t))
        # The ground falls away under the flight so there is height to flip in.
        drop = h + self.rng.uniform(14, 24); land = drop / 0.42
        self.to(8, -5, sharp=True); self.to(land * 0.35, -drop * 0.6 + 5); self.to(land * 0.65, -drop * 0.4)
        self.flat(40)
    def bigkicker(self):
        self.kicker(h=self.rng.uniform(13, 18), pad=True)
    def platform(self):
        # A one-way plank over a dip, reached from a small kicker.
        self.flat(40)
        h = 8; run = h / 0.42
        self.to(run * 0.5, h * 0.3); self.to(run * 0.5, h * 0.7, sharp=True)
        lipx, lipy = self.x, self.y
        self.jumps.append((lipx - run * 0.4, lipy - h * 0.5))
        d = 18; w = 200
        self.to(10, -4, sharp=True); self.to(w * 0.25, -d * 0.7 + 4); self.to(w * 0.25, -d * 0.3); self.to(w * 0.25, d * 0.3); self.to(w * 0.25, d * 0.7 - h)
        px0 = lipx + 40; px1 = lipx + 170
        self.platforms.append((px0, px1, lipy - 1))
        self.coin_row_abs(px0 + 10, lipy + 1.5, 12, 8)
        self.flat(40)
    def coin_row_abs(self, x0, y, n, gap):
        for i in range(n): self.coins.append(("abs", x0 + i * gap, y))
    # ----------------------------------------------------------------------------------
    def build(self):
        target = self.w["base"] + 120 * (self.level - 1)
        self.flat(140)  # start straight: the grid drops in here
        first = True
        feats = FEATURES[self.world]
        last = None
        n = 0
        while self.path_length_from(0.0) < target - 120:
            if first:
                f = "kicker"; first = False
            else:
                f = self.rng.choice(feats)
                if f == last: f = self.rng.choice(feats)
            last = f
            getattr(self, f)()
            n += 1
            if n % 3 == 1:
                self.coin_row(self.x - 25, 6)
            # Straights between features carry the crates and, later on, logs.
            stretch = self.x
            self.flat(60)
            if n % 4 == 2: self.crates.append(stretch + 30)
            elif self.level >= 2 and n % 3 == 0: self.debris.append(stretch + 30)
        self.flat(max(40.0, target - self.path_length_from(0.0)))
        self.finish = self.x
        self.flat(400)   # run-out: the others still drive on after the finish
        self.to(60, 28); self.to(30, 6); self.to(20, 0)
        return self
    def path_length_from(self, x0):
        pts = self.sample()
        return sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(pts, pts[1:]) if a[0] >= x0)
    def control_points(self):
        k = self.knots; out = []
        for i, (x, y, sharp) in enumerate(k):
            if 0 < i < len(k) - 1:
                tx = (k[i + 1][0] - k[i - 1][0]) / 6.0; ty = (k[i + 1][1] - k[i - 1][1]) / 6.0
                # Keep each handle within a third of its own segment (no overshoot).
                lim_l = (x - k[i - 1][0]) / 3.0; lim_r = (k[i + 1][0] - x) / 3.0
                s = min(1.0, lim_l / max(tx, 1e-6), lim_r / max(tx, 1e-6))
                if sharp: s *= 0.25
                tx *= s; ty *= s
            else:
                tx = ty = 0.0
            out.append(((x, y), (-tx, -ty), (tx, ty)))
        return out
    def sample(self, per=8):
        cps = self.control_points(); pts = []
        for a, b in zip(cps, cps[1:]):
            p0 = a[0]; p1 = (a[0][0] + a[2][0], a[0][1] + a[2][1]); p3 = b[0]; p2 = (b[0][0] + b[1][0], b[0][1] + b[1][1])
            for s in range(per):
                t = s / per; u = 1 - t
                pts.append((u**3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t**3 * p3[0],
                            u**3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t**3 * p3[1]))
        pts.append(cps[-1][0])
        return pts
    def ground_at(self, x):
        pts = self._pts
        lo, hi = 0, len(pts) - 1
        while hi - lo > 1:
            m = (lo + hi) // 2
            if pts[m][0] <= x: lo = m
            else: hi = m
        a, b = pts[lo], pts[hi]
        t = 0 if b[0] == a[0] else (x - a[0]) / (b[0] - a[0])
        return a[1] + (b[1] - a[1]) * t, math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))

R = lambda v: round(v, 3)
def obj(name, pos, comps=None, children=None, layer=None, tag=None, rot=None, scale=None):
    o = {"name": name}
    if layer: o["layer"] = layer
    if tag: o["tag"] = tag
    t = {"position": [R(pos[0]), R(pos[1]), R(pos[2]) if len(pos) > 2 else 0]}
    if rot: t["rotation"] = R(rot)
    if scale: t["scale"] = [R(scale), R(scale), 1]
    o["transform"] = t
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o
def sprite(name, order, layer="Default", color=None):
    c = {"type": "SpriteRenderer", "sprite": name, "sortingLayerName": layer, "sortingOrder": order}
    if color: c["color"] = color
    return c
def trigger(size, offset=(0, 0)):
    return {"type": "BoxCollider2D", "isTrigger": True, "size": [R(size[0]), R(size[1])], "offset": [R(offset[0]), R(offset[1])]}

def shape(points, fill, edge, depth, order, edge_width=1.6, fill_scale=16):
    return [{"type": "ChainCollider2D"},
            {"type": "SplineShape", "samplesPerSegment": 8, "fillDepth": depth, "edgeWidth": edge_width,
             "fillTextureScale": fill_scale, "edgeTextureLength": 6, "fillTexture": fill, "edgeTexture": edge,
             "spline": {"isOpenEnded": True, "points": [
                 {"position": [R(p[0]), R(p[1]), 0], "leftTangent": [R(l[0]), R(l[1]), 0], "rightTangent": [R(r[0]), R(r[1]), 0]} for p, l, r in points]}},
            {"type": "SplineShapeRenderer", "sortingOrder": order}]

def sprite_width(sprite_name):
    d = json.load(open(f"{ROOT}/data/Sprite/{sprite_name}.json"))
    return d["rect"][2] / d["pixelsPerUnit"]

def texture_of(sprite_name):
    return json.load(open(f"{ROOT}/data/Sprite/{sprite_name}.json"))["texture"]

def template(world, level):
    t = Track(world, level).build(); w = t.w
    t._pts = t.sample()
    rng = random.Random(level * 977 + len(world))
    name = f"Level{world}{level}"
    kids = []
    kids.append(obj("Ground", (0, 0), shape(t.control_points(), texture_of(w["fill"]), texture_of(w["edge"]), 30, 0), layer="Ground"))
    plats = []
    for (x0, x1, y) in t.platforms:
        L = x1 - x0
        pts = [((0, 0), (0, 0), (L / 6, 0.8)), ((L / 2, 1.2), (-L / 6, 0), (L / 6, 0)), ((L, 0), (-L / 6, 0.8), (0, 0))]
        plats.append(obj("Platform", (x0, y), shape(pts, "art/tracks/PlankFill.png", "art/tracks/PlankEdge.png", 1.2, 2, 0.8, 4), layer="Platform"))
    kids.append(obj("Platforms", (0, 0), children=plats))
    # Coins
    coins = []
    for kind, x, v in t.coins:
        y = t.ground_at(x)[0] + v if kind == "ground" else v
        gy = t.ground_at(x)[0]
        if y < gy + 1.5: y = gy + 1.5
        coins.append(obj("Coin", (x, y), [sprite("TrackCoin", 5), {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.6}, COIN], layer="Pickup", scale=1.2))
    kids.append(obj("Coins", (0, 0), children=coins))
    kids.append(obj("Crates", (0, 0), children=[obj("Crate", (x, t.ground_at(x)[0]), [sprite("TrackCrate", 4), trigger((1.8, 1.8), (0, 0.95)), CRATE], layer="Pickup", rot=t.ground_at(x)[1]) for x in t.crates]))
    kids.append(obj("DebrisPieces", (0, 0), children=[obj("Debris", (x, t.ground_at(x)[0]), [sprite("TrackLog", 4), trigger((3.0, 1.1), (0, 0.7)), DEBRIS], layer="Debris", rot=t.ground_at(x)[1], scale=1.0) for x in t.debris]))
    kids.append(obj("BoostPads", (0, 0), children=[obj("BoostPad", (x, t.ground_at(x)[0] - 0.1), [sprite("TrackBoostPad", 3), trigger((4.6, 1.5), (0, 0.6)), BOOST_PAD], layer="Trigger", rot=t.ground_at(x)[1], scale=1.5) for x in t.pads]))
    kids.append(obj("JumpTriggers", (0, 0), children=[obj("JumpTrigger", (x, y), [trigger((6, 10))], layer="Trigger", tag="JumpTrigger") for x, y in t.jumps]))
    signs = [obj("JumpSign", (x - 18, t.ground_at(x - 18)[0]), [sprite("TrackJumpSign", -2)], scale=1.2) for x, _ in t.jumps]
    if world == "Forest" and level == 1:
        ob = []
        # Tutorial: switched on at the start, then the first jump, then a flip on the second ramp.
        ob.append(obj("onboardingTrigger0", (70, t.ground_at(70)[0] + 5), [trigger((4, 12))], layer="Trigger", tag="onboardingTrigger0"))
        jx = t.jumps[0][0] - 20
        ob.append(obj("onboardingTrigger1", (jx, t.ground_at(jx)[0] + 5), [trigger((4, 12))], layer="Trigger", tag="onboardingTrigger1"))
        fx = t.jumps[1][0] - 20
        ob.append(obj("onboardingTrigger2", (fx, t.ground_at(fx)[0] + 5), [trigger((4, 12))], layer="Trigger", tag="onboardingTrigger2"))
        kids.append(obj("Onboarding", (0, 0), children=ob))
    fy = t.ground_at(t.finish)[0]
    kids.append(obj("RaceEnd", (t.finish, fy), [trigger((4, 120), (0, 50))], layer="Trigger",
                    children=[obj("FinishArch", (0, 0, 0), [sprite("TrackFinishArch", -1)], scale=2.2)]))
    bx = t.finish * 0.55
    # The ad picture sits on the billboard's screen, whose centre is 2.94 units above its pivot.
    ad_icon = obj("AdIconGO", (0, 2.94), [sprite(None, -2)])
    ad_icon["id"] = 9001
    del ad_icon["components"][0]["sprite"]
    kids.append(obj("NativeAdBillboard", (bx, t.ground_at(bx)[0] - 0.5),
                    [sprite("TrackBillboard", -3), trigger((12, 10), (0, 6)), {"type": "NativeAdBillboard", "adImage": 9001}],
                    layer="Trigger", scale=2.6, children=[ad_icon]))
    # Props along the ground, on gentle slopes only, standing upright.
    props = []; x = -60.0
    while x < t.finish + 380:
        x += rng.uniform(9, 30)
        gy, ang = t.ground_at(x)
        if abs(ang) > 24 or any(abs(x - jx) < 22 for jx, _ in t.jumps) or abs(x - bx) < 12 or abs(x - t.finish) < 10: continue
        spr, sc = rng.choice(w["props"])
        props.append(obj("Prop", (x, gy - 0.6), [sprite(spr, -4 - rng.randint(0, 2))], rot=ang * 0.3, scale=sc * rng.uniform(0.8, 1.2)))
    kids.append(obj("Props", (0, 0), children=props + signs))
    # Background layers, back to front. Each Parallaxer lays its strip pieces out from the left
    # edge of the view and follows part of the camera's motion; vertically they stay put on screen,
    # so only x parallaxes, and the near hills stand on a tall plain base that a car in the air
    # never sees the bottom of. Heights are layer units under a start camera at y = 3.
    par = []
    for layer, strip, z, order, speed_x, off_y, color in [
            ("ParallaxClouds", w["clouds"], 15, -102, 0.95, 1.8, None),
            ("ParallaxFar", w["far"], 10, -101, 0.85, -3.8, None),
            ("ParallaxNearBase", w["near"] + "Base", 6, -100, 0.7, -6.5 - 32 + 0.5, None),
            ("ParallaxNear", w["near"], 5, -99, 0.7, -6.5, None)]:
        pieces = [strip] if strip.endswith("Base") else [f"{strip}Layer{k}" for k in range(1, 5)]
        widths = [sprite_width(pc) for pc in pieces]
        off_x = -widths[0] / 2  # the pieces' pivot is their bottom-left corner
        tiles, x = [], 0.0
        for k in range(parallax_tiles(widths)):
            wd = widths[k % len(widths)]
            # A hair wider than their step, so that no pixel column is left between two tiles.
            tiles.append(obj("ParallaxItem", (off_x + x + wd / 2 + VIEW_LEFT, off_y), [sprite(pieces[k % len(pieces)], order, color=color)],
                             scale=TILE_OVERLAP))
            x += wd
        comp = {"type": "Parallaxer", "offsetPosition": [R(off_x), R(off_y)], "speed": [speed_x, 1.0], "loop": True,
                "defaultSprite": pieces[0], "parallaxSprites": pieces, "UseExplicitSorting": True, "ExplicitSorting": order}
        par.append(obj(layer, (0, 0, z), [comp], children=tiles))
    kids.append(obj("Parallax", (0, 0), children=par))
    root = {"name": name, "children": kids}
    with open(f"{ROOT}/templates/{name}.json", "w") as f:
        json.dump(root, f, indent=1); f.write("\n")
    length = t.path_length_from(0.0) - sum(math.hypot(b[0]-a[0], b[1]-a[1]) for a, b in zip(t._pts, t._pts[1:]) if a[0] >= t.finish)
    ys = [p[1] for p in t._pts]
    print(name, "finish", round(t.finish), "length", round(length), "y", round(min(ys)), round(max(ys)), "knots", len(t.knots),
          "coins", len(coins), "jumps", len(t.jumps), "plat", len(plats), "crates", len(t.crates), "debris", len(t.debris))

worlds = sys.argv[1:] or ["Forest", "Desert", "Snow", "Volcanic"]
for wn in worlds:
    for lv in range(1, 5): template(wn, lv)
