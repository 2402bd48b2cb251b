#!/usr/bin/env python3
"""make-tree.py DIR [PAGES] [OTHERS]: a browser-cache-like tree for the snooper benchmark.

PAGES web pages (default 20000, about 25 KB each, one in twelve holding a listed word, others
near misses such as "Essex" or "bombay") and OTHERS pictures and scripts (default 10000, about
17 KB each) in cache and temporary folders, about 667 MB in all. The same arguments always
make the same tree. Also writes DIR.words, the word list for grep -f.
"""
import os
import random
import sys

WORDS = [" sex ", "over 18", "least 18", "over 21", "adults only", " xxx ", "bomb ", "drugs",
         "explosive", "grenade", "sexhound", "sextracker", "nude", "nudity", "pussy", "naked",
         "trenchcoat", "trench coat", "mafia", "hitler", "nigger", "white power", " guns ",
         "shotgun", "erotic", "fuck", "cunt", "cumming", "masterbate", "suck ", "nazi", "panty",
         "lingerie", "upskirt"]
NEAR_MISSES = ["Essex", "Sussex", "bombay", "drug store", "nudge", "pussycat-free", "naked-eye?",
               "Mafiaoso", "sucker", "gunsmith", "over 1", "least 1", "adults-only"]
VOCABULARY = ("the of and to in is you that it he was for on are as with his they at be this have "
              "from or one had by word but not what all were we when your can said there use an "
              "each which she do how their if will up other about out many then them these so "
              "some her would make like him into time has look two more write go see number no "
              "way could people my than first water been call who oil its now find long down day "
              "did get come made may part news weather sports garden recipe travel music forum "
              "login search home contact privacy copyright reserved menu shop cart price").split()
TAGS = ["<p>", "</p>", "<br>", "<div class=\"box\">", "</div>", "<a href=\"/index.html\">",
        "</a>", "<td>", "</td>", "<tr>", "</tr>", "<li>", "</li>", "<span>", "</span>"]


def paragraph(rng):
    parts = []
    for _ in range(rng.randint(40, 160)):
        parts.append(rng.choice(TAGS) if rng.random() < 0.12 else rng.choice(VOCABULARY))
    return " ".join(parts) + "\r\n"


def main():
    root = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    others = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
    rng = random.Random(1999)
    pool = [paragraph(rng) for _ in range(400)]
    folders = []
    for f in range(48):
        name = "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") for _ in range(8))
        folders.append(os.path.join("Temporary Internet Files", "Content.IE5", name))
    for f in range(16):
        folders.append(os.path.join("Application Data", "Mozilla", "Profiles", "default", "Cache",
                                    "%X" % f, "%02X" % (f * 7)))
    for folder in folders:
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for n in range(pages):
        title = " ".join(rng.choice(VOCABULARY) for _ in range(rng.randint(1, 6)))
        body = []
        size = int(rng.lognormvariate(9.9, 0.6))
        while sum(len(p) for p in body) < size:
            body.append(rng.choice(pool))
        if rng.random() < 0.3:
            body.insert(rng.randrange(len(body) + 1), rng.choice(NEAR_MISSES) + "\r\n")
        if n % 12 == 0:
            word = rng.choice(WORDS)
            body.insert(rng.randrange(len(body) + 1), "and then " + word.upper() if n % 24 else word)
        text = ("<html><head><title>%s</title></head><body>\r\n%s</body></html>\r\n"
                % (title, "".join(body)))
        name = "%s[%d].%s" % (rng.choice(VOCABULARY), n, "htm" if n % 3 else "html")
        with open(os.path.join(root, rng.choice(folders), name), "w", newline="") as out:
            out.write(text)
    blob = bytes(rng.getrandbits(8) for _ in range(1 << 16))
    for n in range(others):
        size = min(int(rng.lognormvariate(9.4, 0.7)), len(blob))
        kind = rng.choice(["gif", "jpg", "jpg", "js", "css"])
        with open(os.path.join(root, rng.choice(folders), "item%d[1].%s" % (n, kind)), "wb") as out:
            out.write(blob[:size])
    with open(root.rstrip("/") + ".words", "w") as out:
        out.write("".join(w + "\n" for w in WORDS))


main()
