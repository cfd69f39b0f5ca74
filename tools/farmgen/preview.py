#!/usr/bin/env python3
# Crude painter's-algorithm preview of the farm scene from the farm camera.
import json, math, os, sys, zlib, struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
W, H = int(sys.argv[2]) if len(sys.argv) > 2 else 375, int(sys.argv[3]) if len(sys.argv) > 3 else 667
OUT = sys.argv[1] if len(sys.argv) > 1 else 'preview.png'
CAM_POS = [float(v) for v in (sys.argv[4].split(',') if len(sys.argv) > 4 else '18.81,18.89,-40.37'.split(','))]

def load(path):
    with open(os.path.join(ROOT, path + '.json')) as f:
        return json.load(f)

def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]

def rot_x(d):
    r = math.radians(d); c, s = math.cos(r), math.sin(r)
    return [[1, 0, 0, 0], [0, c, -s, 0], [0, s, c, 0], [0, 0, 0, 1]]

def rot_y(d):
    r = math.radians(d); c, s = math.cos(r), math.sin(r)
    return [[c, 0, s, 0], [0, 1, 0, 0], [-s, 0, c, 0], [0, 0, 0, 1]]

def rot_z(d):
    r = math.radians(d); c, s = math.cos(r), math.sin(r)
    return [[c, -s, 0, 0], [s, c, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]

def local(o):
    p = o.get('position', [0, 0, 0]); r = o.get('rotation', [0, 0, 0]); s = o.get('scale', 1)
    if not isinstance(s, list): s = [s, s, s]
    T = [[1, 0, 0, p[0]], [0, 1, 0, p[1]], [0, 0, 1, p[2]], [0, 0, 0, 1]]
    R = mat_mul(rot_y(r[1]), mat_mul(rot_x(r[0]), rot_z(r[2])))
    S = [[s[0], 0, 0, 0], [0, s[1], 0, 0], [0, 0, s[2], 0], [0, 0, 0, 1]]
    return mat_mul(T, mat_mul(R, S))

def resolve(o):
    if 'template' in o:
        base = resolve(load(o['template']))
        base = dict(base)
        for k, v in o.items():
            if k != 'template': base[k] = v
        return base
    return o

shapes = []

def walk(o, M, active=True):
    o = resolve(o)
    if o.get('active') is False: return
    M = mat_mul(M, local(o))
    for c in o.get('components', []):
        if c.get('type') == 'MeshRenderer':
            shapes.append((c['mesh'], c['color'], c.get('emission', 0), c.get('unlit', False), M, o.get('name')))
    for ch in o.get('children', []):
        walk(ch, M)

I4 = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
farm = load('scene/Farm')
walk(farm, I4)

def place(template, pos, yaw=0, scale=1):
    o = {'template': template, 'position': pos, 'rotation': [0, yaw, 0], 'scale': scale}
    walk(o, I4)

# A populated farm: chickens on the spots, eggs, a worker, the truck at its loading spot.
spots = [c['position'] for c in resolve(farm)['children'][3]['children'][0]['children']]
for i, p in enumerate(spots):
    t = (i * 7) % 20 + 1
    place('Prefab/Chicken/Chicken%02d' % t, p, yaw=(i * 67) % 360)
    place('Prefab/Product/Egg_%d' % t, [p[0] - 0.3, 0, p[2] - 0.5])
place('Prefab/Worker', [11.76, 0, -32.8], yaw=90)
place('Prefab/Worker', [8.6, 0, -33.8], yaw=40)
place('Prefab/Gift', [9.4, 0, -27.2])
place('scene/FarmTruck', [16.7, 0, -32.7])
for k in range(4):
    place('Prefab/EggBox', [13.25 + 0.75 * (k // 3), 0.1, -32.16 - 0.64 * (k % 3)])

# Camera.
pitch, yaw = 56.0, -37.5
fov = float(os.environ.get('FOV', 50))
R = mat_mul(rot_y(yaw), rot_x(pitch))
right = [R[0][0], R[1][0], R[2][0]]; up = [R[0][1], R[1][1], R[2][1]]; fwd = [R[0][2], R[1][2], R[2][2]]
tanh = math.tan(math.radians(fov) / 2); aspect = W / H

def project(p):
    d = [p[i] - CAM_POS[i] for i in range(3)]
    x = sum(d[i] * right[i] for i in range(3)); y = sum(d[i] * up[i] for i in range(3)); z = sum(d[i] * fwd[i] for i in range(3))
    if z < 0.1: return None
    return ((0.5 + x / (z * tanh * aspect) / 2) * W, (0.5 - y / (z * tanh) / 2) * H, z)

def unit_points(mesh):
    if mesh == 'box':
        return [(x, y, z) for x in (-.5, .5) for y in (-.5, .5) for z in (-.5, .5)]
    if mesh == 'plane':
        return [(x, 0, z) for x in (-.5, .5) for z in (-.5, .5)]
    if mesh == 'quad':
        return [(x, y, 0) for x in (-.5, .5) for y in (-.5, .5)]
    if mesh == 'sphere':
        pts = []
        for i in range(8):
            for j in range(1, 7):
                th = math.pi * j / 7; ph = 2 * math.pi * i / 8
                pts.append((0.5 * math.sin(th) * math.cos(ph), 0.5 * math.cos(th), 0.5 * math.sin(th) * math.sin(ph)))
        return pts + [(0, .5, 0), (0, -.5, 0)]
    if mesh in ('cylinder', 'cone', 'capsule'):
        pts = []
        for i in range(16):
            a = 2 * math.pi * i / 16
            pts.append((0.5 * math.cos(a), -0.5, 0.5 * math.sin(a)))
            if mesh != 'cone': pts.append((0.5 * math.cos(a), 0.5, 0.5 * math.sin(a)))
        if mesh == 'cone': pts.append((0, 0.5, 0))
        return pts
    return []

def hull(pts):
    pts = sorted(set(pts))
    if len(pts) < 3: return pts
    def cross(o, a, b): return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lo, hi = [], []
    for p in pts:
        while len(lo) >= 2 and cross(lo[-2], lo[-1], p) <= 0: lo.pop()
        lo.append(p)
    for p in reversed(pts):
        while len(hi) >= 2 and cross(hi[-2], hi[-1], p) <= 0: hi.pop()
        hi.append(p)
    return lo[:-1] + hi[:-1]

img = [[(0.49, 0.78, 0.33)] * W for _ in range(H)]
light = [0.2, 0.8, 0.55]

polys = []
for mesh, col, em, unlit, M, name in shapes:
    pts = []
    ok = True
    for u in unit_points(mesh):
        wp = [M[i][0] * u[0] + M[i][1] * u[1] + M[i][2] * u[2] + M[i][3] for i in range(3)]
        pr = project(wp)
        if pr is None: ok = False; break
        pts.append(pr)
    if not ok or not pts: continue
    depth = sum(p[2] for p in pts) / len(pts)
    flat = mesh in ('plane', 'quad')
    if flat:
        # ground layers by height, before anything upright
        cy = M[1][3]
        key = (0, cy, -depth)
    else:
        key = (1, -depth, 0)
    h = hull([(round(p[0], 1), round(p[1], 1)) for p in pts])
    shadefac = 1.0 if (unlit or flat) else 0.9
    polys.append((key, h, col, em, shadefac, name))

polys.sort(key=lambda t: t[0])
for key, h, col, em, sh, name in polys:
    if len(h) < 3: continue
    a = col[3] if len(col) > 3 else 1
    c = [min(1, col[i] * sh + em * 0.3) for i in range(3)]
    ys = [p[1] for p in h]
    y0 = max(0, int(math.floor(min(ys)))); y1 = min(H - 1, int(math.ceil(max(ys))))
    n = len(h)
    for y in range(y0, y1 + 1):
        yc = y + 0.5
        xs = []
        for i in range(n):
            p, q = h[i], h[(i + 1) % n]
            if (p[1] <= yc < q[1]) or (q[1] <= yc < p[1]):
                xs.append(p[0] + (yc - p[1]) * (q[0] - p[0]) / (q[1] - p[1]))
        if len(xs) < 2: continue
        xa = max(0, int(min(xs))); xb = min(W - 1, int(max(xs)))
        row = img[y]
        for x in range(xa, xb + 1):
            if a >= 0.999:
                row[x] = c
            else:
                o = row[x]
                row[x] = (o[0] * (1 - a) + c[0] * a, o[1] * (1 - a) + c[1] * a, o[2] * (1 - a) + c[2] * a)

raw = b''.join(b'\x00' + bytes(int(max(0, min(1, v)) * 255) for px in row for v in px) for row in img)
def chunk(t, d):
    return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', W, H, 8, 2, 0, 0, 0)) + \
      chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
open(OUT, 'wb').write(png)
print('wrote', OUT, len(polys), 'shapes')
