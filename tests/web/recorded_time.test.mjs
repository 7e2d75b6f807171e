// The page's recording says when it was made in the player's own time, its
// zone's offset as the program writes it (+hhmm), half-hour zones too.
import assert from 'node:assert/strict';
import {after, before, describe} from 'node:test';

import {kPagesAtOnce, openGame, startBrowser, test} from './harness.mjs';

let chromium;
before(async () => (chromium = await startBrowser()));
after(() => chromium.close());

describe('the recording\'s time', {concurrency: kPagesAtOnce}, () => {
  for (const [zone, offset] of [['UTC', '+0000'], ['Asia/Kolkata', '+0530'], ['America/St_Johns', '-0330'],
                                ['Asia/Tokyo', '+0900']]) {
    test(`in ${zone} it is written ${offset}`, {timeout: 120_000}, async () => {
      const before = Date.now();
      const game = await openGame(chromium.browser, chromium.site, '?trace=1', {timezoneId: zone});
      await game.lineWhere((line) => line === 'initgraph');
      const line = (await game.page.evaluate(() => Module.renda.recorded())).split('\n')
                       .find((l) => l.startsWith('# recorded '));
      const after = Date.now();
      const written = /^# recorded (\d{4}-\d\d-\d\d) (\d\d:\d\d:\d\d) ([+-]\d\d)(\d\d)$/.exec(line);
      assert.ok(written, `'${line}'`);
      assert.equal(written[3] + written[4], offset, line);
      // The local time and its offset name the moment it was written.
      const at = Date.parse(`${written[1]}T${written[2]}${written[3]}:${written[4]}`);
      assert.ok(at >= Math.floor(before / 1000) * 1000 && at <= after, `'${line}' is not between the page's opening and now`);
      await game.close();
    });
  }
});
