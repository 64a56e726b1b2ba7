// Draws a Newick tree (the guide tree MUSCLE writes) as a phylogram with Raphael: rectangular (one
// row per leaf, branch lengths along x) or circular (leaves around the circle, branch lengths along
// the radius). drawNewickTree(containerId, newickText, options); options: stroke, strokeWidth,
// bufferX (room for the leaf names), rowHeight, circular, width, height.
(function (global) {
    'use strict';

    // The tree of a Newick text: { name, length, children }. Throws an Error on malformed text.
    function parseNewick(text) {
        var position = 0;
        function fail(what) { throw new Error('Newick text: ' + what + ' at character ' + position); }
        function skipBlanks() { while (position < text.length && /\s/.test(text[position])) position++; }
        function label() {
            skipBlanks();
            var start = position;
            if (text[position] === "'") {
                var end = text.indexOf("'", position + 1);
                if (end < 0) fail('unclosed quote');
                position = end + 1;
                return text.substring(start + 1, end);
            }
            while (position < text.length && ',():;'.indexOf(text[position]) < 0) position++;
            return text.substring(start, position).trim();
        }
        function node() {
            var current = { name: '', length: 0, children: [] };
            skipBlanks();
            if (text[position] === '(') {
                position++;
                for (;;) {
                    current.children.push(node());
                    skipBlanks();
                    if (text[position] === ',') { position++; continue; }
                    if (text[position] === ')') { position++; break; }
                    fail("expected ',' or ')'");
                }
            }
            current.name = label();
            skipBlanks();
            if (text[position] === ':') {
                position++;
                var number = label();
                var length = Number(number);
                if (number === '' || !isFinite(length)) fail('branch length "' + number + '" is no number');
                current.length = Math.max(0, length);
            }
            return current;
        }
        var root = node();
        skipBlanks();
        if (text[position] === ';') position++;
        skipBlanks();
        if (position !== text.length) fail('text after the tree');
        return root;
    }

    // Every node gets depth (summed branch lengths from the root) and, for leaves, an order number;
    // inner nodes take the middle of their children's orders.
    function layout(root) {
        var leaves = 0, deepest = 0;
        function visit(node, depth) {
            node.depth = depth;
            deepest = Math.max(deepest, depth);
            if (node.children.length === 0) {
                node.order = leaves++;
                return;
            }
            node.children.forEach(function (child) { visit(child, depth + child.length); });
            node.order = (node.children[0].order + node.children[node.children.length - 1].order) / 2;
        }
        visit(root, 0);
        return { leaves: leaves, deepest: deepest || 1 };
    }

    function drawNewickTree(containerId, newick, options) {
        var root = parseNewick(newick);
        var size = layout(root);
        var width = options.width, height = options.height;
        var paper = global.Raphael(containerId, width, height);
        var line = { stroke: options.stroke, 'stroke-width': options.strokeWidth };
        if (!options.circular) {
            var scale = Math.max(1, width - options.bufferX - 20) / size.deepest;
            var x = function (node) { return 10 + node.depth * scale; };
            var y = function (node) { return options.rowHeight / 2 + node.order * options.rowHeight; };
            (function draw(node) {
                node.children.forEach(function (child) {
                    paper.path('M' + x(node) + ',' + y(child) + 'H' + x(child)).attr(line);
                    draw(child);
                });
                if (node.children.length > 1)
                    paper.path('M' + x(node) + ',' + y(node.children[0]) + 'V' + y(node.children[node.children.length - 1])).attr(line);
                if (node.children.length === 0)
                    paper.text(x(node) + 6, y(node), node.name).attr({ 'text-anchor': 'start', 'font-size': 12 });
            })(root);
            return paper;
        }
        var centreX = width / 2, centreY = height / 2;
        var radius = Math.max(1, Math.min(width, height) / 2 - options.bufferX / 2) / size.deepest;
        var angle = function (node) { return 2 * Math.PI * node.order / Math.max(1, size.leaves); };
        var point = function (r, a) { return [centreX + r * Math.cos(a), centreY + r * Math.sin(a)]; };
        (function draw(node) {
            node.children.forEach(function (child) {
                var from = point(node.depth * radius, angle(child)), to = point(child.depth * radius, angle(child));
                paper.path('M' + from[0] + ',' + from[1] + 'L' + to[0] + ',' + to[1]).attr(line);
                draw(child);
            });
            if (node.children.length > 1) {
                var r = node.depth * radius;
                var first = angle(node.children[0]), last = angle(node.children[node.children.length - 1]);
                var start = point(r, first), end = point(r, last);
                paper.path('M' + start[0] + ',' + start[1] + 'A' + r + ',' + r + ' 0 ' + (last - first > Math.PI ? 1 : 0) + ',1 '
                    + end[0] + ',' + end[1]).attr(line);
            }
            if (node.children.length === 0) {
                var label = point(node.depth * radius + 6, angle(node));
                var degrees = angle(node) * 180 / Math.PI;
                var flipped = degrees > 90 && degrees < 270;
                paper.text(label[0], label[1], node.name)
                    .attr({ 'text-anchor': flipped ? 'end' : 'start', 'font-size': 12 })
                    .rotate(flipped ? degrees - 180 : degrees, label[0], label[1]);
            }
        })(root);
        return paper;
    }

    global.drawNewickTree = drawNewickTree;
    if (typeof module !== 'undefined' && module.exports)
        module.exports = { parseNewick: parseNewick, layout: layout, drawNewickTree: drawNewickTree };
})(typeof window !== 'undefined' ? window : globalThis);
