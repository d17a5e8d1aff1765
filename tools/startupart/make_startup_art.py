#!/usr/bin/env python3
"""Writes the start-up screens' art (SVG), their Sprite assets and skeletons.

Run from the repository root after changing a picture, a tagline or an animation here:
    python3 tools/startupart/make_startup_art.py
The outputs are committed; the build rasterises the SVGs like all other art.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "assets", "art", "ui", "startup")
SPRITES = os.path.join(ROOT, "assets", "data", "Sprite")
SKELETONS = os.path.join(ROOT, "assets", "data", "SkeletonData")
INK = "#2B2A4C"

# The title's tagline per title skin ("bg" and "cs" show the English one).
TAGLINES = {
    "ar": "اصنعها! سابق بها!",
    "da": "Byg den! Kør om kap!",
    "nl": "Bouw hem! Race ermee!",
    "en-gb": "Build it! Race it!",
    "fr": "Construis-la ! Fonce !",
    "de": "Bau es! Fahr los!",
    "hu": "Építsd meg! Versenyezz!",
    "it": "Costruiscila! Corri!",
    "no": "Bygg den! Kjør om kapp!",
    "pl": "Zbuduj! Ścigaj się!",
    "pt-br": "Monte! Corra!",
    "pt": "Constrói! Corre!",
    "ro": "Construiește! Întrece-te!",
    "ru": "Собери! Мчись!",
    "es-419": "¡Ármalo! ¡Corre!",
    "es": "¡Constrúyelo! ¡Corre!",
    "sv": "Bygg den! Kör!",
    "tr": "Yap! Yarış!",
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(path, data):
    write(path, json.dumps(data, indent=2, ensure_ascii=False) + "\n")


def sprite(name, rel):
    write_json(os.path.join(SPRITES, name + ".json"), {"texture": "art/" + rel, "pixelsPerUnit": 100})


def svg(name, w, h, body):
    write(os.path.join(ART, name + ".svg"),
          f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
          f"{body}\n</svg>\n")


def round_icon(name, colour, inner):
    svg(name, 256, 256,
        f'<circle cx="128" cy="140" r="110" fill="#1E1D38" opacity="0.25"/>\n'
        f'<circle cx="128" cy="128" r="110" fill="{colour}" stroke="{INK}" stroke-width="8"/>\n'
        f'<ellipse cx="84" cy="70" rx="34" ry="14" fill="#FFFFFF" opacity="0.4" transform="rotate(-30 84 70)"/>\n'
        + inner)
    sprite("Icon" + name, "ui/startup/" + name + ".png")


def art():
    stroke = f'stroke="{INK}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"'
    # The studio's mark on the first screen: a lamp's glow over the word.
    svg("LumeLogo", 640, 360,
        '<circle cx="320" cy="130" r="92" fill="#FFD166" opacity="0.35"/>\n'
        f'<circle cx="320" cy="130" r="62" fill="#FFD166" {stroke}/>\n'
        + "".join(
            f'<rect x="314" y="22" width="12" height="34" rx="6" fill="#FFD166" {stroke} '
            f'transform="rotate({a} 320 130)"/>' for a in range(0, 360, 45)) +
        f'\n<text x="320" y="318" font-family="Comfortaa" font-weight="bold" font-size="96" '
        f'text-anchor="middle" fill="#FF924C" stroke="{INK}" stroke-width="10" paint-order="stroke" '
        f'stroke-linejoin="round">lume</text>')
    sprite("StartupLumeLogo", "ui/startup/LumeLogo.png")

    # The game's name, the same in every language.
    letters = "zoomkin"
    colours = ["#FF595E", "#FF924C", "#FFCA3A", "#8AC926", "#52A675", "#1982C4", "#6A4C93"]
    glyphs = "".join(
        f'<tspan fill="{colours[i % len(colours)]}">{c}</tspan>' for i, c in enumerate(letters))
    svg("TitleLogo", 1000, 300,
        f'<text x="390" y="200" font-family="Lemonada" font-weight="bold" font-size="150" '
        f'textLength="620" lengthAdjust="spacingAndGlyphs" '
        f'text-anchor="middle" stroke="{INK}" stroke-width="14" paint-order="stroke" '
        f'stroke-linejoin="round">{glyphs}</text>\n'
        f'<circle cx="880" cy="150" r="100" fill="#FF595E" {stroke}/>\n'
        f'<text x="880" y="212" font-family="Lemonada" font-weight="bold" font-size="170" '
        f'text-anchor="middle" fill="#FFFFFF" stroke="{INK}" stroke-width="10" '
        f'paint-order="stroke">2</text>')
    sprite("StartupTitleLogo", "ui/startup/TitleLogo.png")

    for code, line in TAGLINES.items():
        family = "Noto Kufi Arabic" if code == "ar" else "Comfortaa"
        direction = ' direction="rtl"' if code == "ar" else ""
        svg("Tagline-" + code, 1000, 140,
            f'<rect x="40" y="14" width="920" height="112" rx="56" fill="#FFFFFF" {stroke}/>\n'
            f'<text x="500" y="92" font-family="{family}" font-weight="bold" font-size="60" '
            f'text-anchor="middle" fill="{INK}"{direction}>{line}</text>')
        sprite("StartupTagline_" + code, f"ui/startup/Tagline-{code}.png")

    round_icon("Globe", "#1982C4",
               f'<circle cx="128" cy="128" r="62" fill="#8FD3FF" {stroke}/>'
               f'<ellipse cx="128" cy="128" rx="28" ry="62" fill="none" {stroke}/>'
               f'<line x1="66" y1="128" x2="190" y2="128" {stroke}/>')
    round_icon("Star", "#FFCA3A",
               f'<polygon points="128,52 150,104 206,106 162,140 178,196 128,164 78,196 94,140 50,106 106,104" '
               f'fill="#FFFFFF" {stroke}/>')
    round_icon("Bin", "#FF595E",
               f'<rect x="84" y="94" width="88" height="104" rx="10" fill="#FFFFFF" {stroke}/>'
               f'<rect x="70" y="72" width="116" height="22" rx="8" fill="#FFFFFF" {stroke}/>'
               f'<rect x="110" y="56" width="36" height="18" rx="6" fill="#FFFFFF" {stroke}/>'
               f'<line x1="110" y1="116" x2="110" y2="176" {stroke}/><line x1="146" y1="116" x2="146" y2="176" {stroke}/>')
    round_icon("Exit", "#6A4C93",
               f'<rect x="72" y="58" width="84" height="140" rx="8" fill="#FFFFFF" {stroke}/>'
               f'<circle cx="138" cy="130" r="7" fill="{INK}"/>'
               f'<path d="M 150 128 L 206 128 M 186 106 L 208 128 L 186 150" fill="none" {stroke}/>')

    # The welcome prompt as a picture, for Arabic.
    svg("WelcomePrompt-ar", 640, 120,
        f'<text x="320" y="80" font-family="Noto Kufi Arabic" font-weight="bold" font-size="46" '
        f'text-anchor="middle" fill="{INK}" direction="rtl">أهلاً بعودتك! هذه عملات لك!</text>')
    sprite("StartupWelcomePromptAr", "ui/startup/WelcomePrompt-ar.png")

    # The app's icon for the desktop's menus.
    svg("AppIcon", 256, 256,
        f'<rect x="8" y="8" width="240" height="240" rx="56" fill="#8FD3FF" {stroke}/>\n'
        f'<path d="M 40 170 Q 46 130 96 130 L 120 130 Q 136 96 168 96 L 190 96 Q 208 118 214 130 '
        f'Q 232 134 232 160 Q 232 176 218 176 L 52 176 Q 40 176 40 170 Z" fill="#FF924C" {stroke}/>\n'
        f'<circle cx="88" cy="180" r="26" fill="#FFFFFF" {stroke}/><circle cx="190" cy="180" r="26" fill="#FFFFFF" {stroke}/>\n'
        f'<circle cx="208" cy="52" r="30" fill="#FF595E" {stroke}/>'
        f'<text x="208" y="68" font-family="Lemonada" font-weight="bold" font-size="44" text-anchor="middle" fill="#FFFFFF">2</text>')
    sprite("StartupAppIcon", "ui/startup/AppIcon.png")


def part(name, parent, size, position, sprite_name=None, colour="#ffffff", shape=None):
    p = {"name": name, "size": list(size), "position": list(position), "color": colour}
    if parent:
        p["parent"] = parent
    if sprite_name:
        p["sprite"] = sprite_name
    if shape:
        p["shape"] = shape
    return p


def tl(partname, prop, keys, smooth=True):
    return {"part": partname, "property": prop, "keys": [list(k) for k in keys], "smooth": smooth}


def skeletons():
    title = {
        "size": [1000, 460],
        "defaultMix": 0.2,
        "parts": [
            part("root", None, (1, 1), (0, 0), colour=[1, 1, 1, 0]),
            part("logo", "root", (1000, 300), (0, 300), "StartupTitleLogo"),
            part("tagline", "root", (1000, 140), (0, 70), "StartupTagline_en-gb"),
        ],
        "skins": [{"name": code, "parts": [{"part": "tagline", "sprite": "StartupTagline_" + code}]}
                  for code in TAGLINES],
        "animations": [
            {"name": "in", "duration": 1.2, "timelines": [
                tl("logo", "y", [(0, 500), (0.55, -20), (0.75, 10), (0.9, 0)]),
                tl("logo", "scale", [(0, 0.6), (0.55, 1.08), (0.9, 1.0)]),
                tl("tagline", "alpha", [(0, 0), (0.6, 0), (1.0, 1)]),
                tl("tagline", "scale", [(0, 0.8), (0.6, 0.8), (1.0, 1.05), (1.2, 1.0)]),
            ]},
            {"name": "idle", "duration": 2.4, "timelines": [
                tl("logo", "y", [(0, 0), (1.2, 12), (2.4, 0)]),
                tl("logo", "rotation", [(0, -1.5), (1.2, 1.5), (2.4, -1.5)]),
                tl("tagline", "scale", [(0, 1.0), (1.2, 1.04), (2.4, 1.0)]),
            ]},
        ],
    }
    write_json(os.path.join(SKELETONS, "SplashTitle.json"), title)

    # A little car for the loading screen; "wait" loops, the actions play once each.
    car_parts = [
        part("root", None, (1, 1), (0, 0), colour=[1, 1, 1, 0]),
        part("shadow", "root", (300, 30), (0, 8), colour="#1E1D3840", shape="ellipse"),
        part("car", "root", (1, 1), (0, 0), colour=[1, 1, 1, 0]),
        part("body", "car", (320, 160), (0, 110), "BuggyBody"),
        part("wheelBack", "car", (96, 96), (-96, 48), "RoundWheelImage"),
        part("wheelFront", "car", (96, 96), (100, 48), "RoundWheelImage"),
    ]
    spin = lambda d, turns: [tl("wheelBack", "rotation", [(0, 0), (d, -360 * turns)], False),
                             tl("wheelFront", "rotation", [(0, 0), (d, -360 * turns)], False)]
    anims = [
        {"name": "wait", "duration": 0.6, "timelines": spin(0.6, 1) + [
            tl("car", "y", [(0, 0), (0.3, 6), (0.6, 0)])]},
        {"name": "action1", "duration": 1.6, "timelines": spin(1.6, 4) + [  # a hop
            tl("car", "y", [(0, 0), (0.5, 0), (0.85, 150), (1.2, 0), (1.35, 12), (1.6, 0)]),
            tl("car", "rotation", [(0, 0), (0.5, 0), (0.85, 10), (1.2, -4), (1.6, 0)]),
            tl("shadow", "scaleX", [(0, 1), (0.85, 0.5), (1.2, 1)])]},
        {"name": "action2", "duration": 1.8, "timelines": spin(1.8, 5) + [  # a back-flip
            tl("car", "y", [(0, 0), (0.4, 0), (0.9, 200), (1.4, 0), (1.8, 0)]),
            tl("car", "rotation", [(0, 0), (0.4, 0), (1.4, 360), (1.8, 360)], False),
            tl("shadow", "scaleX", [(0, 1), (0.9, 0.4), (1.4, 1)])]},
        {"name": "action3", "duration": 1.6, "timelines": spin(1.6, 4) + [  # a wheelie
            tl("car", "rotation", [(0, 0), (0.4, 18), (1.2, 18), (1.6, 0)]),
            tl("car", "x", [(0, 0), (0.4, -20), (1.2, 20), (1.6, 0)])]},
        {"name": "action4", "duration": 1.5, "timelines": spin(1.5, 3) + [  # a bouncy ride
            tl("car", "y", [(0, 0), (0.25, 30), (0.5, 0), (0.75, 30), (1.0, 0), (1.25, 30), (1.5, 0)]),
            tl("body", "scaleY", [(0, 1), (0.5, 0.92), (1.0, 1.06), (1.5, 1)])]},
        {"name": "action5", "duration": 1.6, "timelines": spin(1.6, 6) + [  # a zoom across
            tl("car", "x", [(0, 0), (0.6, 700), (0.61, -700), (1.6, 0)], False),
            tl("shadow", "alpha", [(0, 1), (0.6, 0), (1.3, 0), (1.6, 1)])]},
    ]
    write_json(os.path.join(SKELETONS, "LoadingCar.json"),
               {"size": [360, 260], "defaultMix": 0.1, "parts": car_parts,
                "skins": [{"name": "default"}], "animations": anims})


if __name__ == "__main__":
    art()
    skeletons()
