# Writes the track SVGs and their Sprite assets.
import os, json, re
import os
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ART = ROOT + "/art/tracks"
SPR = ROOT + "/data/Sprite"
os.makedirs(ART, exist_ok=True)
OL = "#2B2A4C"
def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'
def st(w=8):
    return f'stroke="{OL}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'
def hl(x, y, rx, ry):
    return f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#FFFFFF" opacity="0.55" transform="rotate(-30 {x} {y})"/>'
sprites = {}
def put(name, w, h, body, ppu=100, pivot=None):
    open(f"{ART}/{name}.svg", "w").write(svg(w, h, body))
    d = {"texture": f"art/tracks/{name}.png", "pixelsPerUnit": ppu}
    if pivot: d["pivot"] = pivot
    sprites["Track" + name] = d

# Ground fills: tile seamlessly (dots kept inside the tile).
def fill(name, base, dot, dots):
    b = f'<rect width="256" height="256" fill="{base}"/>'
    for (x, y, r) in dots:
        b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="{dot}"/>'
    put(name, 256, 256, b)
DOTS = [(40, 50, 10), (150, 30, 7), (210, 120, 12), (90, 160, 9), (30, 220, 7), (180, 210, 10), (120, 95, 5)]
fill("ForestFill", "#B07444", "#8A5A34", DOTS)
fill("DesertFill", "#F2C66D", "#E0A94A", DOTS)
# Snow is white on white: the ground is the brightest thing on screen and its hills behind a
# deeper blue, so the road never reads as one of them.
fill("SnowFill", "#F4FAFF", "#D2E6F8", DOTS)
fill("VolcanicFill", "#5B4A5E", "#FF9F1C", [(x, y, r * 0.7) for x, y, r in DOTS])
# Ground edges: the strip's texture is drawn with the sky side at the bottom of the picture.
def edge(name, top, band, tufts, line=0.35):
    b = f'<rect width="256" height="64" fill="{top}"/>'
    b += f'<rect y="0" width="256" height="10" fill="{band}"/>'
    for i in range(8):
        x = i * 32 + 16
        if tufts == "grass":
            b += f'<polygon points="{x-14},40 {x},62 {x+14},40" fill="{top}" />'
        elif tufts == "snow":
            b += f'<circle cx="{x}" cy="44" r="14" fill="{top}"/>'
    b += f'<line x1="0" y1="{40 if tufts else 44}" x2="256" y2="{40 if tufts else 44}" stroke="{OL}" stroke-width="4" opacity="{line}"/>'
    put(name, 256, 64, b)
edge("ForestEdge", "#5CCB5F", "#3E9E45", "grass")
edge("DesertEdge", "#FFD23F", "#E0A94A", None)
edge("SnowEdge", "#FFFFFF", "#7FA7D4", "snow", line=0.8)
edge("VolcanicEdge", "#3B3040", "#FF5A4E", None)
edge("PlankEdge", "#D89A5E", "#B07444", None)
fill("PlankFill", "#B07444", "#8A5A34", [(64, 64, 6), (192, 192, 6)])

# Props (feet at the bottom centre).
P = [0.5, 0.02]
put("Tree", 256, 384, f'<rect x="110" y="220" width="36" height="160" rx="10" fill="#B07444" {st()}/>'
    f'<circle cx="128" cy="140" r="110" fill="#5CCB5F" {st()}/>' + hl(90, 80, 30, 14), pivot=P)
put("Bush", 256, 160, f'<ellipse cx="128" cy="100" rx="118" ry="56" fill="#3E9E45" {st()}/>'
    f'<circle cx="80" cy="90" r="14" fill="#FF70A6" {st(5)}/><circle cx="170" cy="80" r="14" fill="#FFD23F" {st(5)}/>' + hl(80, 62, 24, 10), pivot=P)
put("Mushroom", 192, 192, f'<rect x="76" y="96" width="40" height="92" rx="14" fill="#FFFFFF" {st()}/>'
    f'<path d="M10 110 Q96 -20 182 110 Z" fill="#FF5A4E" {st()}/><circle cx="70" cy="70" r="10" fill="#FFFFFF"/><circle cx="120" cy="55" r="12" fill="#FFFFFF"/>', pivot=P)
put("Cactus", 192, 320, f'<path d="M76 316 V60 Q96 10 116 60 V316 Z" fill="#5CCB5F" {st()}/>'
    f'<path d="M76 180 H40 V110 Q50 90 60 110 V150 H76" fill="#5CCB5F" {st()}/><path d="M116 200 H152 V130 Q142 110 132 130 V170 H116" fill="#5CCB5F" {st()}/>', pivot=P)
put("Rock", 256, 160, f'<path d="M12 156 L40 60 L120 14 L210 40 L246 156 Z" fill="#C9D1D9" {st()}/>' + hl(90, 60, 26, 10), pivot=P)
put("SnowPine", 224, 384, f'<rect x="96" y="300" width="32" height="80" fill="#B07444" {st()}/>'
    f'<polygon points="112,10 20,310 204,310" fill="#2EC4B6" {st()}/><polygon points="112,10 70,150 154,150" fill="#FFFFFF" {st(5)}/>', pivot=P)
put("Snowman", 192, 288, f'<circle cx="96" cy="210" r="72" fill="#FFFFFF" {st()}/><circle cx="96" cy="90" r="52" fill="#FFFFFF" {st()}/>'
    f'<polygon points="96,92 140,100 96,106" fill="#FF9F1C" {st(4)}/><circle cx="80" cy="78" r="6" fill="{OL}"/><circle cx="112" cy="78" r="6" fill="{OL}"/>'
    f'<rect x="40" y="130" width="112" height="16" rx="8" fill="#FF5A4E" {st(5)}/>', pivot=P)
put("LavaRock", 256, 200, f'<path d="M12 196 L50 70 L128 20 L200 60 L246 196 Z" fill="#5B4A5E" {st()}/>'
    f'<path d="M110 40 L128 110 L100 196" fill="none" stroke="#FF9F1C" stroke-width="10" stroke-linecap="round"/>', pivot=P)
put("DeadTree", 224, 352, f'<path d="M100 350 V160 L50 80 M100 200 L160 110 M100 160 V60" fill="none" stroke="{OL}" stroke-width="30" stroke-linecap="round"/>'
    f'<path d="M100 350 V160 L50 80 M100 200 L160 110 M100 160 V60" fill="none" stroke="#7A5A6E" stroke-width="16" stroke-linecap="round"/>', pivot=P)

# Track pieces.
put("Coin", 128, 128, f'<circle cx="64" cy="64" r="56" fill="#FFC83D" {st(6)}/><circle cx="64" cy="64" r="36" fill="none" stroke="#FF9F1C" stroke-width="8"/>' + hl(44, 40, 14, 7))
put("Crate", 192, 192, f'<rect x="8" y="8" width="176" height="176" rx="14" fill="#FF9F1C" {st()}/>'
    f'<path d="M30 30 L162 162 M162 30 L30 162" stroke="#B07444" stroke-width="16" stroke-linecap="round"/>'
    f'<path d="M70 96 Q96 60 122 96 Q96 140 70 96 Z" fill="#FFD23F" {st(5)}/>', pivot=P)
put("Log", 320, 128, f'<rect x="10" y="20" width="300" height="100" rx="50" fill="#B07444" {st()}/>'
    f'<ellipse cx="262" cy="70" rx="38" ry="44" fill="#E8B07A" {st(6)}/><ellipse cx="262" cy="70" rx="16" ry="20" fill="none" stroke="#B07444" stroke-width="6"/>', pivot=P)
put("BoostPad", 320, 96, f'<rect x="8" y="30" width="304" height="58" rx="20" fill="#2EC4B6" {st()}/>'
    + "".join(f'<polygon points="{x},42 {x+40},59 {x},76" fill="#FFD23F" {st(5)}/>' for x in (50, 130, 210)), pivot=P)
put("JumpSign", 160, 256, f'<rect x="70" y="110" width="20" height="140" fill="#C9D1D9" {st(6)}/>'
    f'<circle cx="80" cy="72" r="64" fill="#FFD23F" {st()}/><path d="M50 100 L80 40 L110 100" fill="none" stroke="{OL}" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>', pivot=P)
chk = "".join(f'<rect x="{24+c*32}" y="{24+r*32}" width="32" height="32" fill="{OL if (r+c)%2==0 else "#FFFFFF"}"/>' for r in range(4) for c in range(7))
put("FinishArch", 512, 640, f'<rect x="20" y="80" width="40" height="556" fill="#FF5A4E" {st()}/><rect x="452" y="80" width="40" height="556" fill="#FF5A4E" {st()}/>'
    f'<rect x="10" y="10" width="492" height="150" rx="20" fill="#FFFFFF" {st()}/>'
    + "".join(f'<rect x="{30+c*32}" y="{30+r*37}" width="32" height="37" fill="{OL if (r+c)%2==0 else "#FFFFFF"}"/>' for r in range(3) for c in range(14)), pivot=P)
put("Billboard", 512, 448, f'<rect x="120" y="260" width="28" height="186" fill="#C9D1D9" {st()}/><rect x="364" y="260" width="28" height="186" fill="#C9D1D9" {st()}/>'
    f'<rect x="10" y="10" width="492" height="270" rx="24" fill="#3A86FF" {st()}/><rect x="40" y="40" width="432" height="210" rx="14" fill="#8FD3FF" {st(6)}/>'
    f'<circle cx="256" cy="145" r="60" fill="#FFD23F" {st(6)}/>' + hl(90, 70, 30, 12), pivot=P)

# Parallax layers: wide strips whose ends meet, bottom-aligned.
def far(name, col, peak_h, cap=None):
    pts = "0,256 " + " ".join(f"{x},{256-h}" for x, h in [(0, 60), (128, peak_h), (256, 90), (400, peak_h+20), (560, 70), (700, peak_h-10), (860, 100), (1024, 60)]) + " 1024,256"
    b = f'<polygon points="{pts}" fill="{col}"/><polyline points="{pts[6:-9]}" fill="none" stroke="{OL}" stroke-width="6" stroke-linejoin="round"/>'
    if cap:
        for x, h in [(128, peak_h), (400, peak_h+20), (700, peak_h-10)]:
            b += f'<polygon points="{x-30},{256-h+40} {x},{256-h} {x+30},{256-h+40}" fill="{cap}"/>'
    put(name, 1024, 256, b, ppu=10, pivot=[0, 0])
def near(name, col):
    top = "M0 120 " + " ".join(f"Q{x+64} {40 if i%2==0 else 150} {x+128} 120" for i, x in enumerate(range(0, 1024, 128)))
    put(name, 1024, 256, f'<path d="{top} L1024 256 L0 256 Z" fill="{col}"/><path d="{top}" fill="none" stroke="{OL}" stroke-width="6" stroke-linecap="round"/>', ppu=10, pivot=[0, 0])
# Clouds: puffs on a clear strip, each drawn as its outline then its fill so the circles merge.
def clouds(name, col, shade):
    b = ""
    for cx, cy, s in [(150, 90, 1.0), (560, 60, 0.8), (860, 120, 0.9)]:
        puffs = [(cx - 55 * s, cy + 8 * s, 34 * s), (cx - 10 * s, cy - 14 * s, 48 * s), (cx + 48 * s, cy + 2 * s, 38 * s)]
        base = (cx - 95 * s, cy + 4 * s, 190 * s, 46 * s, 23 * s)
        rect = lambda g, f: f'<rect x="{base[0] - g:g}" y="{base[1] - g:g}" width="{base[2] + 2 * g:g}" height="{base[3] + 2 * g:g}" rx="{base[4] + g:g}" fill="{f}"/>'
        b += rect(4, OL) + "".join(f'<circle cx="{x:g}" cy="{y:g}" r="{r + 4:g}" fill="{OL}"/>' for x, y, r in puffs)
        b += rect(-4, col) + "".join(f'<circle cx="{x:g}" cy="{y:g}" r="{r - 4:g}" fill="{col}"/>' for x, y, r in puffs)
        b += f'<rect x="{base[0] + 14 * s:g}" y="{base[1] + 28 * s:g}" width="{base[2] - 28 * s:g}" height="{9 * s:g}" rx="{4.5 * s:g}" fill="{shade}"/>'
    put(name, 1024, 256, b, ppu=10, pivot=[0, 0])
clouds("Clouds", "#FFFFFF", "#EAF6FF"); clouds("VolcanicClouds", "#C9D1D9", "#B4BCC6")
far("ForestFar", "#9B5DE5", 200, "#FFFFFF"); near("ForestNear", "#8BD98D")
far("DesertFar", "#FF9F1C", 150); near("DesertNear", "#FFE08A")
far("SnowFar", "#3A86FF", 220, "#FFFFFF"); near("SnowNear", "#8DB4DE")
far("VolcanicFar", "#7A5A6E", 230, "#FF5A4E"); near("VolcanicNear", "#9B7A8E")

# The background layers show each strip as four pieces laid end to end: pieces of a screen or so
# keep every drawn quad small, and 16 pixels a unit (clouds 24, smaller) suits the race camera.
LAYER_PIECES = 4
for strip in ["Clouds", "VolcanicClouds"] + [w + l for w in ("Forest", "Desert", "Snow", "Volcanic") for l in ("Far", "Near")]:
    for k in range(LAYER_PIECES):
        # Whole pieces: the strips are drawn edge to edge (their shapes fill the outer columns), and
        # a piece shorter than the others would shift the next one, a visible step in every hill.
        piece = 1024 // LAYER_PIECES
        x0 = k * piece
        x1 = (k + 1) * piece
        sprites[f"Track{strip}Layer{k + 1}"] = {"texture": f"art/tracks/{strip}.png", "rect": [x0, 0, x1 - x0, 256],
                                                "pixelsPerUnit": 24 if "Clouds" in strip else 16, "pivot": [0, 0]}
    if strip.endswith("Near"):
        # Under the near hills, their plain lower edge stretched far down: a car high in the air
        # never sees the bottom of the hills.
        sprites[f"Track{strip}Base"] = {"texture": f"art/tracks/{strip}.png", "rect": [8, 240, 8, 16],
                                        "pixelsPerUnit": 0.5, "pivot": [0, 0]}
for whole in ("TrackClouds", "TrackVolcanicClouds"):
    sprites.pop(whole)  # drawn only as layer pieces
# The build rasterises the background strips and the ground at four times their size (they are
# drawn several times larger on a race screen): their sprites count four times the pixels.
HIRES = re.compile(r"art/tracks/\w*(Far|Near|Clouds|Fill|Edge)\.png$")
for d in sprites.values():
    if HIRES.search(d["texture"]):
        if "rect" in d: d["rect"] = [v * 4 for v in d["rect"]]
        d["pixelsPerUnit"] = d["pixelsPerUnit"] * 4
for n, d in sprites.items():
    json.dump(d, open(f"{SPR}/{n}.json", "w"))
    open(f"{SPR}/{n}.json", "a").write("\n")
print(len(sprites), "sprites")

# World pictures for the world screen: the world's sky, hills, ground and a landmark.
def world(name, sky, far_col, ground, edge_col, landmark):
    b = (f'<rect x="8" y="8" width="496" height="304" rx="36" fill="{sky}" {st()}/>'
         f'<polygon points="40,230 150,90 260,230" fill="{far_col}" {st(6)}/><polygon points="200,230 330,60 460,230" fill="{far_col}" {st(6)}/>'
         f'<path d="M12 220 Q140 170 256 215 T500 205 V276 Q500 308 468 308 H44 Q12 308 12 276 Z" fill="{ground}" {st()}/>'
         f'<path d="M14 220 Q140 170 256 215 T498 205" fill="none" stroke="{edge_col}" stroke-width="14" stroke-linecap="round"/>'
         + landmark + hl(70, 50, 30, 12))
    put(name, 512, 320, b)
world("WorldForest", "#8FD3FF", "#9B5DE5", "#B07444", "#5CCB5F",
      f'<rect x="372" y="130" width="22" height="70" fill="#B07444" {st(6)}/><circle cx="383" cy="110" r="46" fill="#5CCB5F" {st()}/>')
world("WorldDesert", "#FFE08A", "#FF9F1C", "#F2C66D", "#FFD23F",
      f'<path d="M370 205 V120 Q383 96 396 120 V205 Z" fill="#5CCB5F" {st(6)}/><circle cx="110" cy="70" r="30" fill="#FFD23F" {st(6)}/>')
world("WorldSnow", "#C9E8FF", "#3A86FF", "#D6ECFF", "#FFFFFF",
      f'<circle cx="383" cy="175" r="32" fill="#FFFFFF" {st(6)}/><circle cx="383" cy="125" r="22" fill="#FFFFFF" {st(6)}/><polygon points="383,127 405,131 383,135" fill="#FF9F1C"/>')
world("WorldVolcanic", "#FFB48A", "#7A5A6E", "#5B4A5E", "#FF5A4E",
      f'<polygon points="330,205 383,110 436,205" fill="#5B4A5E" {st(6)}/><path d="M370 112 Q383 70 396 112" fill="#FF5A4E" {st(5)}/>')
# Cup trophies: one shape, the cup's colour.
def trophy(name, col, band):
    put(name, 256, 256, f'<rect x="78" y="206" width="100" height="36" rx="8" fill="#B07444" {st()}/><rect x="112" y="160" width="32" height="50" fill="{col}" {st()}/>'
        f'<path d="M58 30 H198 V80 Q198 170 128 170 Q58 170 58 80 Z" fill="{col}" {st()}/>'
        f'<path d="M58 50 Q18 50 24 90 Q30 120 66 120 M198 50 Q238 50 232 90 Q226 120 190 120" fill="none" {st(10)}/>'
        f'<path d="M58 50 Q18 50 24 90 Q30 120 66 120 M198 50 Q238 50 232 90 Q226 120 190 120" fill="none" stroke="{col}" stroke-width="4"/>'
        f'<circle cx="128" cy="90" r="24" fill="{band}" {st(6)}/>' + hl(90, 60, 16, 8))
trophy("TrophySunny", "#FFC83D", "#FF9F1C")
trophy("TrophyRainbow", "#9B5DE5", "#FF70A6")
trophy("TrophyThunder", "#3A86FF", "#FFD23F")
for n, d in sprites.items():
    json.dump(d, open(f"{SPR}/{n}.json", "w"))
    open(f"{SPR}/{n}.json", "a").write("\n")
print(len(sprites), "sprites")
