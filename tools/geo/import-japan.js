#!/usr/bin/env node
// Turns the prefecture outlines of the npm package @react-map/japan (MIT licence) into the map
// recipe data data/Art/geo/japan-prefectures.txt. Run once by hand when the data set changes:
//   cd /tmp && npm pack @react-map/japan && tar xzf react-map-japan-*.tgz
//   node tools/geo/import-japan.js /tmp/package/src/constants.ts > data/Art/geo/japan-prefectures.txt
// The package draws each prefecture as an SVG path of straight segments (M, m, L, l, H, h, V, v, Z);
// every closed sub-path becomes one ring of absolute points.
"use strict";
const fs = require("fs");

const kanji = {
  Hokkaido: "北海道", Aomori: "青森県", Iwate: "岩手県", Miyagi: "宮城県", Akita: "秋田県",
  Yamagata: "山形県", Fukushima: "福島県", Ibaraki: "茨城県", Tochigi: "栃木県", Gunma: "群馬県",
  Saitama: "埼玉県", Chiba: "千葉県", Tokyo: "東京都", Kanagawa: "神奈川県", Niigata: "新潟県",
  Toyama: "富山県", Ishikawa: "石川県", Fukui: "福井県", Yamanashi: "山梨県", Nagano: "長野県",
  Gifu: "岐阜県", Shizuoka: "静岡県", Aichi: "愛知県", Mie: "三重県", Shiga: "滋賀県",
  Kyoto: "京都府", Osaka: "大阪府", Hyogo: "兵庫県", Nara: "奈良県", Wakayama: "和歌山県",
  Tottori: "鳥取県", Shimane: "島根県", Okayama: "岡山県", Hiroshima: "広島県", Yamaguchi: "山口県",
  Tokushima: "徳島県", Kagawa: "香川県", Ehime: "愛媛県", Kochi: "高知県", Fukuoka: "福岡県",
  Saga: "佐賀県", Nagasaki: "長崎県", Kumamoto: "熊本県", Oita: "大分県", Miyazaki: "宮崎県",
  Kagoshima: "鹿児島県", Okinawa: "沖縄県",
};

function rings(d, name) {
  const toks = d.match(/[MmLlHhVvZz]|-?\d*\.?\d+(?:e-?\d+)?/g);
  let i = 0, cmd = "", x = 0, y = 0, sx = 0, sy = 0, ring = null;
  const out = [];
  const num = () => parseFloat(toks[i++]);
  while (i < toks.length) {
    if (/[A-Za-z]/.test(toks[i])) {
      cmd = toks[i++];
      if (cmd === "z" || cmd === "Z") {
        if (ring) out.push(ring);
        ring = null;
        x = sx, y = sy;
        continue;
      }
    }
    switch (cmd) {
      case "M": case "m": {
        const a = num(), b = num();
        if (cmd === "m") x += a, y += b; else x = a, y = b;
        if (ring) out.push(ring);
        ring = [[x, y]];
        sx = x, sy = y;
        cmd = cmd === "m" ? "l" : "L";
        break;
      }
      case "l": x += num(); y += num(); ring.push([x, y]); break;
      case "L": x = num(); y = num(); ring.push([x, y]); break;
      case "h": x += num(); ring.push([x, y]); break;
      case "H": x = num(); ring.push([x, y]); break;
      case "v": y += num(); ring.push([x, y]); break;
      case "V": y = num(); ring.push([x, y]); break;
      default: throw new Error(`unexpected path command ${cmd} in ${name}`);
    }
  }
  if (ring) out.push(ring);
  // Drop repeated points and rings too small to draw.
  return out
    .map((r) => r.filter((p, k) => k === 0 || p[0] !== r[k - 1][0] || p[1] !== r[k - 1][1]))
    .filter((r) => r.length >= 3);
}

let src = fs.readFileSync(process.argv[2], "utf8").replace(/export const /g, "exports.");
const m = {};
new Function("exports", src)(m);
const lines = [
  "# Prefecture outlines of Japan for the world maps (draw map region=N).",
  "# Derived from the npm package @react-map/japan 1.0.10 (MIT licence; text in",
  "# LICENSE-react-map-japan.txt beside this file) by tools/geo/import-japan.js.",
  "# Units: the package's SVG units (x to the east, y to the south). One ring per line.",
];
for (const [key, d] of Object.entries(m.drawPath)) {
  const name = key.replace(/[^A-Za-z]/g, "");
  if (!kanji[name]) throw new Error(`unknown prefecture ${name}`);
  lines.push(`prefecture ${kanji[name]} ${name}`);
  for (const r of rings(d, name))
    lines.push("  " + r.map((p) => `${+p[0].toFixed(2)},${+p[1].toFixed(2)}`).join(" "));
}
process.stdout.write(lines.join("\n") + "\n");
