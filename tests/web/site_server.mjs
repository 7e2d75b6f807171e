// A static server for the tests: the browser build's site at /, the demos'
// key scripts at /demos/, on 127.0.0.1 at a port the system picks. Files
// go gzipped to a client that takes gzip, as a static web host sends them.
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize} from 'node:path';
import {gzipSync} from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.keys': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Starts serving; resolves to {url, close(), sent}, `sent` counting the bytes
// of each response body by path.
export async function serveSite(siteDir, demosDir) {
  const sent = new Map();
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const [root, rest] = path.startsWith('/demos/') ? [demosDir, path.slice('/demos/'.length)]
                                                    : [siteDir, path === '/' ? 'index.html' : path.slice(1)];
    if (rest.split('/').includes('..')) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(join(root, rest));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = {'Content-Type': kTypes[extname(rest)] || 'application/octet-stream', 'Cache-Control': 'no-store'};
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
    }
    sent.set(path, body.length);
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
