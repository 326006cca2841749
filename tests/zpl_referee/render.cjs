// node render.cjs ZPL_FILE WIDTH_MM HEIGHT_MM DOTS_PER_MM OUT_PREFIX
// Renders every label of a ZPL stream with an independent renderer, one PNG a label:
// OUT_PREFIX-1.png, OUT_PREFIX-2.png ...; prints how many it wrote.
const fs = require("node:fs");
const { ready } = require("zpl-renderer-js");

async function main() {
  const [file, width, height, dpmm, prefix] = process.argv.slice(2);
  const { api } = await ready;
  const labels = await api.zplToBase64MultipleAsync(fs.readFileSync(file, "latin1"), Number(width),
                                                    Number(height), Number(dpmm));
  labels.forEach((png, i) => fs.writeFileSync(`${prefix}-${i + 1}.png`, Buffer.from(png, "base64")));
  console.log(labels.length);
}

main().catch((e) => {
  console.error(String(e));
  process.exit(1);
});
