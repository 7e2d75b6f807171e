// The installed page's maskable icon: its art lies within the circle every
// mask keeps (the middle 80 % of its side).
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {test} from 'node:test';
import {PNG} from 'pngjs';

import {kSiteDir} from './harness.mjs';

const manifest = JSON.parse(readFileSync(join(kSiteDir, 'renda98.webmanifest'), 'utf8'));

test('the maskable icon\'s art lies within its safe circle', () => {
  const icons = manifest.icons.filter((icon) => icon.purpose === 'maskable');
  assert.equal(icons.length, 1);
  const image = PNG.sync.read(readFileSync(join(kSiteDir, icons[0].src)));
  assert.equal(`${image.width}x${image.height}`, icons[0].sizes);
  const centre = image.width / 2;
  let lit = 0;
  let farthest = 0;
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) {
      if (image.data[4 * (y * image.width + x)] < 0x10) continue;  // the black around the art
      lit += 1;
      // The pixel's farthest corner from the centre.
      const dx = Math.max(Math.abs(x - centre), Math.abs(x + 1 - centre));
      const dy = Math.max(Math.abs(y - centre), Math.abs(y + 1 - centre));
      farthest = Math.max(farthest, Math.hypot(dx, dy));
    }
  }
  assert.ok(lit > image.width * 8, 'the icon has its art');
  assert.ok(farthest <= 0.4 * image.width, `art ${farthest.toFixed(1)} px from the centre, past ${0.4 * image.width}`);
});
