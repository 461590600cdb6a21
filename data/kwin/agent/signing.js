// --- Which answers are Velmora's ------------------------------------------------------------
// Another program on the bus can send KWin a reply to our open call before Velmora does (the
// bus matches replies by number alone), or take Velmora's name. So every answer carries a
// keyed digest (HMAC-SHA-256) of the call's number and the answer's text, under the key
// Velmora wrote into this copy of the script and never sends on the bus; an answer without
// the right one is dropped. A copy without a key believes no one.
var KEY = typeof VELMORA_AGENT_KEY === "string" ? VELMORA_AGENT_KEY : "";

function utf8(s) {
  var out = [];
  for (var i = 0; i < s.length; i++) {
    var c = s.charCodeAt(i);
    if (c >= 0xd800 && c < 0xdc00 && i + 1 < s.length) {
      var d = s.charCodeAt(i + 1);
      if (d >= 0xdc00 && d < 0xe000) { c = 0x10000 + ((c - 0xd800) << 10) + (d - 0xdc00); i++; }
    }
    if (c < 0x80) out.push(c);
    else if (c < 0x800) out.push(0xc0 | (c >> 6), 0x80 | (c & 63));
    else if (c < 0x10000) out.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    else out.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 63), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
  }
  return out;
}
var K256 = [
  0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
  0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
  0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
  0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
  0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
  0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
  0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
  0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2];
function sha256(bytes) {
  var h = [0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19];
  var m = bytes.slice();
  var bits = bytes.length * 8;
  m.push(0x80);
  while (m.length % 64 !== 56) m.push(0);
  for (var s = 56; s >= 0; s -= 8) m.push(s >= 32 ? Math.floor(bits / 0x100000000) >>> (s - 32) & 255 : bits >>> s & 255);
  var w = new Array(64);
  for (var off = 0; off < m.length; off += 64) {
    for (var t = 0; t < 16; t++)
      w[t] = (m[off + 4 * t] << 24 | m[off + 4 * t + 1] << 16 | m[off + 4 * t + 2] << 8 | m[off + 4 * t + 3]) >>> 0;
    for (t = 16; t < 64; t++) {
      var a0 = w[t - 15], a1 = w[t - 2];
      var s0 = (a0 >>> 7 | a0 << 25) ^ (a0 >>> 18 | a0 << 14) ^ (a0 >>> 3);
      var s1 = (a1 >>> 17 | a1 << 15) ^ (a1 >>> 19 | a1 << 13) ^ (a1 >>> 10);
      w[t] = (w[t - 16] + s0 + w[t - 7] + s1) >>> 0;
    }
    var a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (t = 0; t < 64; t++) {
      var S1 = (e >>> 6 | e << 26) ^ (e >>> 11 | e << 21) ^ (e >>> 25 | e << 7);
      var t1 = (k + S1 + ((e & f) ^ (~e & g)) + K256[t] + w[t]) >>> 0;
      var S0 = (a >>> 2 | a << 30) ^ (a >>> 13 | a << 19) ^ (a >>> 22 | a << 10);
      var t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) >>> 0;
      k = g; g = f; f = e; e = (d + t1) >>> 0; d = c; c = b; b = a; a = (t1 + t2) >>> 0;
    }
    h = [h[0] + a, h[1] + b, h[2] + c, h[3] + d, h[4] + e, h[5] + f, h[6] + g, h[7] + k].map(function (v) { return v >>> 0; });
  }
  var out = [];
  h.forEach(function (v) { out.push(v >>> 24, v >>> 16 & 255, v >>> 8 & 255, v & 255); });
  return out;
}
function hmacHex(key, text) {
  var k = utf8(key);
  if (k.length > 64) k = sha256(k);
  while (k.length < 64) k.push(0);
  var inner = k.map(function (v) { return v ^ 0x36; }).concat(utf8(text));
  var outer = k.map(function (v) { return v ^ 0x5c; }).concat(sha256(inner));
  return sha256(outer).map(function (v) { return (v < 16 ? "0" : "") + v.toString(16); }).join("");
}
// The answer to call number `nonce`, as Velmora signed it: its text, or null if not Velmora's.
function signedText(answer, nonce) {
  var all = text(answer);
  if (!KEY || all.length < 64) return null;
  var body = all.slice(64);
  var mac = hmacHex(KEY, nonce + "\n" + body);
  // Compared in full, whatever differs first.
  var diff = 0;
  for (var i = 0; i < 64; i++) diff |= mac.charCodeAt(i) ^ all.charCodeAt(i);
  return diff === 0 ? body : null;
}

