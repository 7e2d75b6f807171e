// The page's index.html as the site serves it: the same document in fewer
// bytes. Comments go, lines lose their indentation (a line break stays
// where there was one, so no text reads differently), the style sheet's
// comments and spaces go, and the inline scripts are minified by terser as
// the page's own scripts are. Each NAME=FILE given puts the script FILE
// (minified already) in the page in place of <script src="NAME">.
//
//   node tools/minify_html.mjs IN OUT [NAME=FILE]...   (NODE_PATH=/usr/share/nodejs, Debian's terser)
import {readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import process from 'node:process';

const {minify} = createRequire(import.meta.url)('terser');
const [input, output, ...scripts] = process.argv.slice(2);
const html = readFileSync(input, 'utf8');

// A script in the page as it is in its file: none of what would end the
// element early or change how the page's parser reads it may be in it.
const inline = new Map(scripts.map((arg) => {
  const [name, file] = [arg.slice(0, arg.indexOf('=')), arg.slice(arg.indexOf('=') + 1)];
  const code = readFileSync(file, 'utf8');
  if (/<\/script|<!--|<script/i.test(code)) throw new Error(`${file}: holds what would end its <script> in the page`);
  return [name, code];
}));
const withScripts = (text) => text.replace(/<script src="([^"]+)"[^>]*><\/script>/g, (tag, name) => {
  if (!inline.has(name)) return tag;
  const code = inline.get(name);
  inline.delete(name);
  return `<script>${code}</script>`;
});

// A style sheet without comments; spaces only where a selector or a value
// needs one (none around braces, semicolons and commas, none after a colon;
// the sheet's strings hold none of these).
const sheet = (css) =>
  css.replace(/\/\*[\s\S]*?\*\//g, '').replace(/\s+/g, ' ').replace(/ ?([{};,]) ?/g, '$1').replace(/: /g, ':')
    .replace(/;}/g, '}').trim();

const parts = [];
const pattern = /<(script|style)>([\s\S]*?)<\/\1>/g;
let last = 0;
for (const match of html.matchAll(pattern)) {
  parts.push({text: html.slice(last, match.index)});
  parts.push({tag: match[1], body: match[2]});
  last = match.index + match[0].length;
}
parts.push({text: html.slice(last)});

let out = '';
for (const part of parts) {
  if (part.tag === 'style') {
    out += `<style>${sheet(part.body)}</style>`;
  } else if (part.tag === 'script') {
    const {code} = await minify(part.body, {compress: true, mangle: true, ecma: 2020});
    out += `<script>${code}</script>`;
  } else {
    out += withScripts(part.text.replace(/<!--[\s\S]*?-->/g, '').replace(/\n[ \t]*/g, '\n').replace(/\n+/g, '\n'));
  }
}
if (inline.size > 0) throw new Error(`${input}: no <script src> for ${[...inline.keys()].join(', ')}`);
writeFileSync(output, out);
