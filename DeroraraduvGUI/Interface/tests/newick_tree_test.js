// The tree page's Newick script under node, drawing onto a paper that records what it is asked to
// draw (node has no browser for Raphael itself). Exits non-zero with a message on the first failure.
'use strict';
const assert = require('assert');
const tree = require(process.argv[2]);

const drawn = [];
globalThis.Raphael = function (container, width, height) {
    const record = (kind) => (...args) => {
        const item = { kind, args, attrs: {}, attr(a) { Object.assign(this.attrs, a); return this; }, rotate(d) { this.rotation = d; return this; } };
        drawn.push(item);
        return item;
    };
    return { container, width, height, path: record('path'), text: record('text') };
};

// Parsing: names, lengths, quoted names, nesting, and malformed texts.
const parsed = tree.parseNewick("((alpha:0.1,'beta two':0.2):0.05,gamma:0.3);\n");
assert.strictEqual(parsed.children.length, 2);
assert.deepStrictEqual(parsed.children[0].children.map((c) => [c.name, c.length]), [['alpha', 0.1], ['beta two', 0.2]]);
assert.strictEqual(parsed.children[1].name, 'gamma');
assert.strictEqual(tree.parseNewick('(A,B,C);').children.length, 3, 'a tree without lengths');
for (const bad of ['(A,B', '(A:x,B);', '(A,B);junk', "('A,B);"])
    assert.throws(() => tree.parseNewick(bad), /Newick text/, bad);

// Rectangular: one horizontal line per branch, one vertical line per inner node with several
// children, one label per leaf; deeper leaves stand further right, leaves one row apart.
drawn.length = 0;
tree.drawNewickTree('phylotreeCanvas', "((alpha:0.1,'beta two':0.2):0.05,gamma:0.3);", { stroke: 'rgb(249, 162, 94)', strokeWidth: 3, bufferX: 300, rowHeight: 30, circular: false, width: 800, height: 90 });
const paths = drawn.filter((d) => d.kind === 'path'), texts = drawn.filter((d) => d.kind === 'text');
assert.strictEqual(paths.length, 4 + 2);
assert.deepStrictEqual(texts.map((t) => t.args[2]), ['alpha', 'beta two', 'gamma']);
assert.deepStrictEqual(texts.map((t) => t.args[1]), [15, 45, 75]);
const x = Object.fromEntries(texts.map((t) => [t.args[2], t.args[0]]));
assert.ok(x['beta two'] > x.alpha && x.gamma > x['beta two'], JSON.stringify(x));
assert.ok(paths.every((p) => p.attrs.stroke === 'rgb(249, 162, 94)' && p.attrs['stroke-width'] === 3));
assert.ok(Math.max(...Object.values(x)) <= 800 - 300, 'names have the buffer on the right');

// Circular: the same branches as radial lines, one arc per inner node, every leaf labelled.
drawn.length = 0;
tree.drawNewickTree('phylotreeCanvas', '((A:1,B:1):1,(C:1,D:2):1,E:0.5);', { stroke: 'red', strokeWidth: 3, bufferX: 300, rowHeight: 30, circular: true, width: 900, height: 900 });
assert.strictEqual(drawn.filter((d) => d.kind === 'path' && /A/.test(d.args[0])).length, 3);
assert.strictEqual(drawn.filter((d) => d.kind === 'text').length, 5);
console.log('newick-tree.js: all checks passed');
