// A static server for the tests: the browser build's site at /, the demos'
// key scripts at /demos/, on 127.0.0.1 at a port the system picks. Files
// go gzipped to a client that takes gzip, as a static web host sends them.
import {EventEmitter} from 'node:events';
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

// Key scripts without end, for the page's limit on what it reads: at
// /stream/endless.keys without a length, at /stream/huge.keys saying it is
// 1 GiB long. Both send until the reader lets go; `streamed` counts the bytes.
const kLine = Buffer.from('0.5 down space\n0.5 up space\n'.repeat(2048));
const streamed = new Map();
function streamScript(path, request, response) {
  const headers = {'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store'};
  if (path === '/stream/huge.keys') headers['Content-Length'] = String(1 << 30);
  else if (path !== '/stream/endless.keys') return response.writeHead(404).end();
  response.writeHead(200, headers);
  streamed.set(path, 0);
  const more = () => {
    while (!response.destroyed && streamed.get(path) < (1 << 30)) {
      streamed.set(path, streamed.get(path) + kLine.length);
      if (!response.write(kLine)) return response.once('drain', more);
    }
    return undefined;
  };
  request.socket.on('close', () => response.destroy());
  more();
}

// Starts serving; resolves to {url, close(), sent, served, streamed}, `sent`
// counting the bytes of each response body by path, `served` emitting
// 'sent' with the path of each as it goes. The site's files go
// with `cacheControl` (kept nowhere, unless told as a host keeps them).
export async function serveSite(siteDir, demosDir, {cacheControl = 'no-store'} = {}) {
  const sent = new Map();
  const served = new EventEmitter();
  // Each file gzipped once, as static hosts keep it, until it changes.
  const gzipped = new Map();  // file -> {body, gzip}
  const gzipOf = (file, body) => {
    const kept = gzipped.get(file);
    if (kept && kept.body.equals(body)) return kept.gzip;
    const gzip = gzipSync(body, {level: 9});
    gzipped.set(file, {body, gzip});
    return gzip;
  };
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const [root, rest] = path === '/demos' || path.startsWith('/demos/') ? [demosDir, path.slice('/demos/'.length)]
                                                    : [siteDir, path === '/' ? 'index.html' : path.slice(1)];
    if (rest.split('/').includes('..')) {
      response.writeHead(403).end();
      return;
    }
    if (path.startsWith('/stream/')) {
      streamScript(path, request, response);
      return;
    }
    let body;
    try {
      body = await readFile(join(root, rest));
    } catch (error) {
      // A folder, as static hosts answer for one: moved to its name with a
      // slash, and there its listing.
      if (error.code === 'EISDIR' && !path.endsWith('/')) {
        response.writeHead(301, {Location: `${path}/`}).end();
      } else if (error.code === 'EISDIR') {
        response.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'}).end('<!doctype html><ul></ul>');
      } else {
        response.writeHead(404).end();
      }
      return;
    }
    const headers = {'Content-Type': kTypes[extname(rest)] || 'application/octet-stream', 'Cache-Control': cacheControl};
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipOf(join(root, rest), body);
      headers['Content-Encoding'] = 'gzip';
    }
    sent.set(path, body.length);
    response.writeHead(200, headers).end(body);
    served.emit('sent', path);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    sent,
    served,
    streamed,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
