#!/usr/bin/env python3
"""Generates the farm scene and the pooled templates as JSON assets."""
import json, math, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')

# ---------------------------------------------------------------- output

def fmt_num(v):
    if isinstance(v, bool):
        return 'true' if v else 'false'
    if isinstance(v, int):
        return str(v)
    r = round(v, 4)
    if r == int(r) and abs(r) < 1e9:
        return str(int(r))
    s = ('%.4f' % r).rstrip('0').rstrip('.')
    return s

def is_flat(v):
    return isinstance(v, list) and all(isinstance(x, (int, float, bool, str)) for x in v)

def dump(v, ind=0):
    sp = '  ' * ind
    if isinstance(v, dict):
        if not v:
            return '{}'
        # small dicts of scalars on one line
        if all(isinstance(x, (int, float, bool, str)) or is_flat(x) for x in v.values()) \
                and len(json.dumps(v)) < 96:
            return '{' + ', '.join(json.dumps(k) + ': ' + dump(x, 0) for k, x in v.items()) + '}'
        items = [sp + '  ' + json.dumps(k) + ': ' + dump(x, ind + 1) for k, x in v.items()]
        return '{\n' + ',\n'.join(items) + '\n' + sp + '}'
    if isinstance(v, list):
        if not v:
            return '[]'
        if is_flat(v):
            return '[' + ', '.join(dump(x) for x in v) + ']'
        if all(isinstance(x, dict) for x in v) and len(json.dumps(v)) < 80:
            return '[' + ', '.join(dump(x, 0) for x in v) + ']'
        items = [sp + '  ' + dump(x, ind + 1) for x in v]
        return '[\n' + ',\n'.join(items) + '\n' + sp + ']'
    if isinstance(v, str):
        return json.dumps(v, ensure_ascii=False)
    if v is None:
        return 'null'
    return fmt_num(v)

def write(path, obj):
    full = os.path.join(ROOT, path + '.json')
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write(dump(obj) + '\n')

# ---------------------------------------------------------------- helpers

def rgb(r, g, b, a=1.0):
    return [r, g, b, a]

def hexc(h, a=1.0):
    h = h.lstrip('#')
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]

def shade(c, k):
    return [min(1.0, round(c[0] * k, 3)), min(1.0, round(c[1] * k, 3)), min(1.0, round(c[2] * k, 3)), c[3]]

def node(name, pos=None, rot=None, scale=None, comps=None, children=None, layer=None, tag=None,
         active=None):
    o = {'name': name}
    if tag is not None: o['tag'] = tag
    if layer is not None: o['layer'] = layer
    if active is not None: o['active'] = active
    if pos is not None: o['position'] = list(pos)
    if rot is not None: o['rotation'] = list(rot)
    if scale is not None: o['scale'] = scale if isinstance(scale, (int, float)) else list(scale)
    if comps: o['components'] = comps
    if children: o['children'] = children
    return o

def mr(mesh, color, emission=0.0, unlit=False):
    c = {'type': 'MeshRenderer', 'mesh': mesh, 'color': color}
    if emission: c['emission'] = emission
    if unlit: c['unlit'] = True
    return c

def shape(name, mesh, pos, size, color, rot=None, emission=0.0, unlit=False, active=None):
    return node(name, pos=pos, rot=rot, scale=size, comps=[mr(mesh, color, emission, unlit)],
                active=active)

def shadow(w, d, alpha=0.3, y=0.01):
    return shape('shadow', 'plane', [0, y, 0], [w, 1, d], rgb(0, 0, 0, alpha), unlit=True)

# Rect transforms on world-space canvases (canvas units; the canvas object scales them down).
def rect(size=None, pos=None, anchor_min=None, anchor_max=None, pivot=None):
    r = {'type': 'RectTransform'}
    if anchor_min is not None: r['anchorMin'] = anchor_min
    if anchor_max is not None: r['anchorMax'] = anchor_max
    if pivot is not None: r['pivot'] = pivot
    if size is not None: r['sizeDelta'] = size
    if pos is not None: r['anchoredPosition'] = pos
    return r

def stretch(inset=0):
    return rect(size=[-2 * inset, -2 * inset], pos=[0, 0], anchor_min=[0, 0], anchor_max=[1, 1])

def image(color, **extra):
    d = {'type': 'Image', 'color': color, 'raycastTarget': False}
    d.update(extra)
    return d

def text(t, size, color, bold=False, align='MiddleCenter'):
    d = {'type': 'Text', 'text': t, 'fontSize': size, 'color': color, 'alignment': align,
         'raycastTarget': False, 'wrap': False}
    if bold: d['bold'] = True
    return d

def world_canvas(name, size, children, pos=(0, 0, 0), rot=None, scale=0.01):
    return node(name, pos=list(pos), rot=rot, scale=scale,
                comps=[{'type': 'Canvas', 'renderMode': 'WorldSpace'}, rect(size=size)],
                children=children)

def particles(**kw):
    d = {'type': 'ParticleEffect', 'playOnAwake': False, 'looping': False}
    d.update(kw)
    return d

# ---------------------------------------------------------------- farm numbers

COOP = (6.2, 12.6, -31.2, -23.3)  # x min, x max, z min, z max of the floor chickens use
GATE = (4.5, 0, -26.7)
PACK = (11.76, 0, -32.8)
CAR_MIN_X, CAR_MAX_X, CAR_Z = 16.7, 30.0, -32.7
LOW_POS = (18.81, 18.89, -40.37)
CAM_ROT = [56, 322.5, 0]  # farm camera; world-space labels share it so they face the viewer
FENCE = (6.0, 12.8, -31.4, -23.1)  # fence line just outside the floor
GATE_OPEN = (-27.9, -25.5)  # z span of the gate opening in the west fence

WOOD = hexc('a8763e')
WOOD_DARK = hexc('7a5230')
CARDBOARD = hexc('d9a566')
CARDBOARD_DARK = hexc('b8834a')
TAPE = hexc('f3d9a4')
BARN_RED = hexc('d8423a')
WHITE = rgb(0.97, 0.97, 0.95)
GRASS = hexc('7cc653')
LEAF = hexc('4fa83d')
LEAF2 = hexc('3f9446')
TRUNK = hexc('8a5a34')
ORANGE = hexc('f59a23')
BLACK = rgb(0.08, 0.08, 0.1)

# ---------------------------------------------------------------- egg box

def egg_box():
    slots = []
    i = 0
    for z in (0.16, 0.0, -0.16):
        for x in (-0.24, -0.08, 0.08, 0.24):
            i += 1
            # Boxed eggs sit smaller than eggs on the floor.
            slots.append(node('p%02d' % i, pos=[x, 0.04, z], scale=0.75))
    box_open = node('BoxOpen', active=False, children=[
        shape('base', 'box', [0, 0.02, 0], [0.72, 0.04, 0.56], CARDBOARD_DARK),
        shape('wallN', 'box', [0, 0.1, 0.265], [0.72, 0.16, 0.03], CARDBOARD),
        shape('wallS', 'box', [0, 0.1, -0.265], [0.72, 0.16, 0.03], CARDBOARD),
        shape('wallE', 'box', [0.345, 0.1, 0], [0.03, 0.16, 0.5], CARDBOARD),
        shape('wallW', 'box', [-0.345, 0.1, 0], [0.03, 0.16, 0.5], CARDBOARD),
        shape('flapN', 'box', [0, 0.22, 0.33], [0.7, 0.015, 0.16], CARDBOARD, rot=[-40, 0, 0]),
        shape('flapS', 'box', [0, 0.22, -0.33], [0.7, 0.015, 0.16], CARDBOARD, rot=[40, 0, 0]),
        node('Points', children=slots),
    ])
    box_close = node('BoxClose', children=[
        shape('box', 'box', [0, 0.12, 0], [0.72, 0.24, 0.56], CARDBOARD),
        shape('tape', 'box', [0, 0.242, 0], [0.72, 0.006, 0.12], TAPE),
        shape('label', 'box', [0.2, 0.13, -0.281], [0.2, 0.1, 0.004], WHITE),
    ])
    return node('EggBox', children=[box_open, box_close])

# ---------------------------------------------------------------- eggs

EGG_LOOKS = [
    # shell colour, detail kind, detail colour, glow
    (hexc('fbf5e6'), None, None, 0),
    (hexc('c98f5a'), None, None, 0),
    (hexc('6b6656'), None, None, 0),
    (hexc('f8d98c'), None, None, 0),
    (hexc('bfc2c8'), 'spots', hexc('f4f4f4'), 0),
    (hexc('8fc3f2'), None, None, 0),
    (hexc('e46a52'), None, None, 0),
    (hexc('fde8ef'), 'spots', hexc('ffffff'), 0),
    (hexc('86d67a'), None, None, 0),
    (hexc('ffa8c8'), 'band', hexc('ffffff'), 0),
    (hexc('b08be3'), None, None, 0),
    (hexc('ffa24a'), 'band', hexc('ffe066'), 0),
    (hexc('50c8c8'), 'spots', hexc('e8fffb'), 0),
    (hexc('f5e55a'), 'band', hexc('4fb6ff'), 0.1),
    (hexc('d9f6ff'), None, None, 0.25),
    (hexc('7a2418'), 'band', hexc('ff7a1a'), 0.5),
    (hexc('ffd23a'), None, None, 0.35),
    (hexc('4a2f8a'), 'spots', hexc('fff7b0'), 0.4),
    (hexc('bff4ff'), 'band', hexc('ffffff'), 0.55),
    (hexc('ff5a2a'), 'band', hexc('ffd23a'), 0.65),
]

def egg(t):
    shell, kind, dcol, glow = EGG_LOOKS[t - 1]
    parts = [shape('shell', 'sphere', [0, 0.13, 0], [0.2, 0.26, 0.2], shell, emission=glow)]
    if kind == 'band':
        parts.append(shape('band', 'cylinder', [0, 0.13, 0], [0.205, 0.04, 0.205], dcol,
                           emission=glow))
    elif kind == 'spots':
        parts.append(shape('spots', 'sphere', [0.045, 0.17, 0.07], [0.07, 0.07, 0.04], dcol,
                           emission=glow))
    parts.append(shadow(0.24, 0.24, 0.28, 0.005))
    model = node('egg%02d' % t, children=parts)
    return node('Egg_%d' % t, layer='Egg', tag='egg',
                comps=[{'type': 'SphereCollider', 'center': [0, 0.13, 0], 'radius': 0.16}],
                children=[model])

# ---------------------------------------------------------------- chickens

# body, wings, tail, comb colour, extras
CHICKENS = [
    dict(name='White Hen', body=hexc('fafaf5'), wing=hexc('e3e3dc'), tail=hexc('ececE6'.lower())),
    dict(name='Brown Hen', body=hexc('a9652f'), wing=hexc('874d22'), tail=hexc('5e3417')),
    dict(name='Black Hen', body=hexc('2e2e36'), wing=hexc('1f1f26'), tail=hexc('1c4a3c')),
    dict(name='Buff Hen', body=hexc('f6c56b'), wing=hexc('e6a74a'), tail=hexc('cc8a2e')),
    dict(name='Speckled Hen', body=hexc('9a9ea6'), wing=hexc('737780'), tail=hexc('5a5d66'),
         spots=hexc('f6f6f6')),
    dict(name='Blue Hen', body=hexc('6f98d9'), wing=hexc('557bbf'), tail=hexc('3c5aa0')),
    dict(name='Red Rooster', body=hexc('cf4a26'), wing=hexc('9c3318'), tail=hexc('1f6e55'),
         long_tail=True, big_comb=True),
    dict(name='Silkie', body=hexc('fff4f8'), wing=hexc('f4e4ea'), tail=hexc('f7ebf0'),
         crest='puff', fluffy=True),
    dict(name='Jade Hen', body=hexc('5cbf66'), wing=hexc('43a04e'), tail=hexc('f2d64b')),
    dict(name='Candy Hen', body=hexc('ffa6c6'), wing=hexc('f2829f'), tail=hexc('d9578a'),
         bow=hexc('e8304f')),
    dict(name='Violet Hen', body=hexc('9b6fd1'), wing=hexc('7b4fb3'), tail=hexc('5a2f94'),
         long_tail=True),
    dict(name='Sunny Crest', body=hexc('ff8c26'), wing=hexc('e86f12'), tail=hexc('ffd23a'),
         crest='spike', crest_color=hexc('ffd23a')),
    dict(name='Lagoon Hen', body=hexc('35b5b5'), wing=hexc('238f94'), tail=hexc('16707a'),
         spots=hexc('e8fffb')),
    dict(name='Rainbow Hen', body=hexc('f6e24a'), wing=hexc('4fb6ff'), tail=hexc('ff4f8b'),
         long_tail=True, spots=hexc('6ee06e')),
    dict(name='Frost Hen', body=hexc('d6f3ff'), wing=hexc('a9e1f7'), tail=hexc('7fcdf0'),
         glow_body=0.2),
    dict(name='Lava Hen', body=hexc('5a1a12'), wing=hexc('3f110b'), tail=hexc('ff6a12'),
         spots=hexc('ff8a1a'), spots_glow=0.9, tail_glow=0.6),
    dict(name='Golden Hen', body=hexc('ffcf33'), wing=hexc('f2b21a'), tail=hexc('e69a0f'),
         crown=hexc('ffe27a'), glow_body=0.25),
    dict(name='Cosmic Hen', body=hexc('33206b'), wing=hexc('24154f'), tail=hexc('8a5cf0'),
         spots=hexc('fff7b0'), spots_glow=1.0, tail_glow=0.4, halo=hexc('9a7cff')),
    dict(name='Diamond Hen', body=hexc('bdf2ff'), wing=hexc('93e3f7'), tail=hexc('e8fbff'),
         crown=hexc('e8fbff'), gem=hexc('37d3ff'), glow_body=0.4, halo=hexc('a8f0ff')),
    dict(name='Phoenix', body=hexc('e0301e'), wing=hexc('ffb81a'), tail=hexc('ff8a12'),
         long_tail=True, crown=hexc('ffd23a'), gem=hexc('ff3a5a'), glow_body=0.3, tail_glow=0.7,
         halo=hexc('ffc04a')),
]

COMB_RED = hexc('e8302c')
BEAK = hexc('f7a51c')
LEGS = hexc('f09a1a')

def chicken_scale(t):
    return round(0.75 + 0.3 * (t - 1) / 19.0, 4)

def chicken_radius(t):
    return round(min(0.4, max(0.26, 0.36 * chicken_scale(t))), 3)

def chicken(t):
    c = CHICKENS[t - 1]
    s = chicken_scale(t)
    glow = c.get('glow_body', 0)
    body_size = [0.56, 0.5, 0.66] if c.get('fluffy') else [0.5, 0.44, 0.62]
    parts = [
        shape('legL', 'cylinder', [0.09, 0.08, 0.02], [0.06, 0.16, 0.06], LEGS),
        shape('legR', 'cylinder', [-0.09, 0.08, 0.02], [0.06, 0.16, 0.06], LEGS),
        shape('body', 'sphere', [0, 0.36, -0.02], body_size, c['body'], emission=glow),
        shape('wings', 'sphere', [0, 0.37, -0.06], [0.58, 0.26, 0.42], c['wing'], emission=glow * 0.6),
    ]
    if c.get('long_tail'):
        parts.append(shape('tail', 'cone', [0, 0.6, -0.3], [0.3, 0.46, 0.12], c['tail'],
                           rot=[-35, 0, 0], emission=c.get('tail_glow', 0)))
    else:
        parts.append(shape('tail', 'cone', [0, 0.54, -0.28], [0.26, 0.32, 0.12], c['tail'],
                           rot=[-30, 0, 0], emission=c.get('tail_glow', 0)))
    parts += [
        shape('head', 'sphere', [0, 0.68, 0.2], [0.3, 0.3, 0.3], c['body'], emission=glow),
        shape('beak', 'cone', [0, 0.66, 0.38], [0.08, 0.12, 0.08], BEAK, rot=[90, 0, 0]),
        shape('eyeL', 'sphere', [0.1, 0.72, 0.33], [0.05, 0.06, 0.03], BLACK),
        shape('eyeR', 'sphere', [-0.1, 0.72, 0.33], [0.05, 0.06, 0.03], BLACK),
    ]
    crest = c.get('crest')
    if c.get('crown'):
        parts.append(shape('crown', 'cylinder', [0, 0.86, 0.2], [0.18, 0.1, 0.18], c['crown'],
                           emission=0.5))
        if c.get('gem'):
            parts.append(shape('gem', 'sphere', [0, 0.88, 0.3], [0.06, 0.06, 0.04], c['gem'],
                               emission=0.9))
    elif crest == 'puff':
        parts.append(shape('crest', 'sphere', [0, 0.84, 0.17], [0.24, 0.16, 0.22], c['body']))
    elif crest == 'spike':
        parts.append(shape('crest', 'cone', [0, 0.86, 0.16], [0.12, 0.16, 0.16], c['crest_color'],
                           rot=[-20, 0, 0]))
    else:
        comb = [0.05, 0.16, 0.22] if c.get('big_comb') else [0.05, 0.12, 0.18]
        parts.append(shape('comb', 'box', [0, 0.84, 0.2], comb, COMB_RED))
    if c.get('bow'):
        parts.append(shape('bow', 'box', [0.1, 0.82, 0.14], [0.14, 0.07, 0.05], c['bow'],
                           rot=[0, 0, 20]))
    if c.get('spots'):
        parts.append(shape('spots', 'sphere', [0, 0.44, -0.08], [0.6, 0.08, 0.2], c['spots'],
                           emission=c.get('spots_glow', 0)))
    if c.get('halo'):
        parts.append(shape('glow', 'sphere', [0, 0.45, 0], [0.95, 0.95, 1.0],
                           c['halo'][:3] + [0.16], emission=1.0, unlit=True))
    r = chicken_radius(t)
    model = node('chickenTpose', scale=s, comps=[chicken_animator()], children=parts)
    return node('Chicken%02d' % t, layer='Chicken', tag='Chicken', comps=[
        {'type': 'SphereCollider', 'center': [0, r, 0], 'radius': r},
        {'type': 'Rigidbody', 'constraints': 84, 'useGravity': False},
        {'type': 'NavAgent', 'speed': 0.65, 'angularSpeed': 540, 'acceleration': 0,
         'stoppingDistance': 0, 'updatePosition': True, 'updateRotation': True, 'enabled': False},
    ], children=[model, shadow(round(0.62 * s, 3), round(0.74 * s, 3), 0.3)])

def chicken_animator():
    return {
        'type': 'Animator',
        'parameters': [
            {'name': 'Walk', 'type': 'bool', 'default': False},
            {'name': 'Eat', 'type': 'trigger'},
            {'name': 'Birth', 'type': 'trigger'},
        ],
        'states': [
            {'name': 'chicken_idle', 'length': 1.6, 'loop': True},
            {'name': 'chicken_walk', 'length': 0.6, 'loop': True},
            {'name': 'chicken_eat', 'length': 1.0},
            {'name': 'chicken_birth', 'length': 0.8},
        ],
        'defaultState': 'chicken_idle',
        'transitions': [
            {'from': 'any', 'to': 'chicken_birth', 'conditions': [{'parameter': 'Birth'}]},
            {'from': 'any', 'to': 'chicken_eat', 'conditions': [{'parameter': 'Eat'}]},
            {'from': 'chicken_idle', 'to': 'chicken_walk',
             'conditions': [{'parameter': 'Walk', 'equals': True}]},
            {'from': 'chicken_walk', 'to': 'chicken_idle',
             'conditions': [{'parameter': 'Walk', 'equals': False}]},
            {'from': 'chicken_eat', 'to': 'chicken_idle', 'exitTime': 1},
            {'from': 'chicken_birth', 'to': 'chicken_idle', 'exitTime': 1},
        ],
    }

# ---------------------------------------------------------------- workers

SKIN_TONES = [hexc('ffdcbd'), hexc('dca47a'), hexc('b57a52'), hexc('7a4e31'), hexc('f2c39e'),
              hexc('94613d'), hexc('e8b48e')]
OUTFITS = [
    # shirt, trousers, hat kind, hat colour, hair
    ('SM_Chr_Farmer_Male_01', hexc('e8493f'), hexc('3f63b8'), 'straw', hexc('f2d37a'), hexc('6b4424')),
    ('SM_Chr_Farmer_Female_01', hexc('f2b8d0'), hexc('5b8fd9'), 'bandana', hexc('e8493f'), hexc('a0522d')),
    ('SM_Chr_Farmer_Male_02', hexc('4fae5a'), hexc('6b4a2f'), 'cap', hexc('2f7fd9'), hexc('2b1d14')),
    ('SM_Chr_Farmer_Female_02', hexc('ffd23a'), hexc('2f5aa8'), 'straw', hexc('f2d37a'), hexc('1f1410')),
    ('SM_Chr_Farmer_Male_Old_01', hexc('8a6acf'), hexc('5a5a66'), 'cap', hexc('3c3c46'), hexc('d8d8d8')),
    ('SM_Chr_Farmer_Female_03', hexc('3cc0c0'), hexc('8a5a34'), 'bandana', hexc('ffd23a'), hexc('f2c14e')),
    ('SM_Chr_Farmer_Male_03', hexc('ff8c26'), hexc('37474f'), 'straw', hexc('e8c060'), hexc('4a2e1a')),
]

def worker_skin(i):
    name, shirt, trousers, hat, hat_col, hair = OUTFITS[i]
    skin = SKIN_TONES[i]
    parts = [
        shape('legL', 'box', [0.08, 0.22, 0], [0.12, 0.44, 0.14], trousers),
        shape('legR', 'box', [-0.08, 0.22, 0], [0.12, 0.44, 0.14], trousers),
        shape('torso', 'box', [0, 0.66, 0], [0.36, 0.44, 0.22], shirt),
        # Both arms reach forward to hold the box.
        shape('arms', 'box', [0, 0.74, 0.14], [0.46, 0.11, 0.3], shirt),
        shape('head', 'sphere', [0, 1.04, 0], [0.3, 0.32, 0.3], skin),
        shape('hair', 'sphere', [0, 1.09, -0.03], [0.31, 0.26, 0.3], hair),
    ]
    if hat == 'straw':
        parts += [shape('hatBrim', 'cylinder', [0, 1.19, 0], [0.5, 0.02, 0.5], hat_col),
                  shape('hatTop', 'cylinder', [0, 1.25, 0], [0.26, 0.12, 0.26], hat_col)]
    elif hat == 'cap':
        parts += [shape('cap', 'sphere', [0, 1.16, 0], [0.32, 0.16, 0.32], hat_col),
                  shape('capPeak', 'box', [0, 1.14, 0.17], [0.22, 0.02, 0.14], hat_col)]
    else:
        parts += [shape('bandana', 'sphere', [0, 1.13, -0.01], [0.33, 0.18, 0.32], hat_col)]
    return node(name, active=(i == 0), children=parts)

def worker():
    spine2 = node('Spine_02', pos=[0, 0.14, 0], children=[
        dict({'template': 'Prefab/EggBox'}, name='EggBox', position=[0, 0.0, 0.3], scale=0.6)])
    root = node('Root', children=[node('Hips', pos=[0, 0.5, 0], children=[
        node('Spine_01', pos=[0, 0.12, 0], children=[spine2])])])
    progress = node('Progress', pos=[0, 1.65, 0], children=[
        world_canvas('Canvas', [150, 60], [
            node('bg', comps=[rect(size=[120, 18], pos=[0, -12]), image(rgb(0.12, 0.1, 0.08, 0.8))],
                 children=[node('fill', comps=[stretch(2), image(hexc('ffc83a'), fillMethod='Horizontal',
                                                                   fillOrigin=0, fillAmount=0)])]),
            node('Text', comps=[rect(size=[150, 34], pos=[0, 14]),
                                text('0', 26, hexc('fff4c2'), bold=True)]),
        ])])
    return node('Worker', comps=[
        {'type': 'NavAgent', 'speed': 1, 'angularSpeed': 540, 'acceleration': 0,
         'stoppingDistance': 0, 'updatePosition': True, 'updateRotation': True},
        {'type': 'Animator',
         'parameters': [{'name': 'Walk', 'type': 'bool', 'default': False},
                        {'name': 'Pick', 'type': 'bool', 'default': False},
                        {'name': 'Speed', 'type': 'float', 'default': 1}],
         'states': [{'name': 'Idle', 'length': 2, 'loop': True},
                    {'name': 'Walk', 'length': 0.7, 'loop': True, 'speedParameter': 'Speed'},
                    {'name': 'Pick', 'length': 0.9, 'loop': True}],
         'defaultState': 'Idle',
         'transitions': [
             {'from': 'any', 'to': 'Pick', 'conditions': [{'parameter': 'Pick', 'equals': True}]},
             {'from': 'Pick', 'to': 'Idle', 'conditions': [{'parameter': 'Pick', 'equals': False}]},
             {'from': 'Idle', 'to': 'Walk', 'conditions': [{'parameter': 'Walk', 'equals': True}]},
             {'from': 'Walk', 'to': 'Idle', 'conditions': [{'parameter': 'Walk', 'equals': False}]},
         ]},
    ], children=[root] + [worker_skin(i) for i in range(len(OUTFITS))] +
                [progress, shadow(0.55, 0.45, 0.3)])

# ---------------------------------------------------------------- small templates

def gift():
    red = hexc('f0456b')
    gold = hexc('ffd23a')
    return node('Gift', comps=[{'type': 'BoxCollider', 'center': [0, 0.32, 0], 'size': [0.64, 0.64, 0.64]}],
                children=[node('model', children=[
                    shape('box', 'box', [0, 0.26, 0], [0.52, 0.52, 0.52], red),
                    shape('lid', 'box', [0, 0.55, 0], [0.58, 0.1, 0.58], shade(red, 0.85)),
                    shape('ribbonX', 'box', [0, 0.3, 0], [0.12, 0.62, 0.6], gold),
                    shape('ribbonZ', 'box', [0, 0.3, 0], [0.6, 0.62, 0.12], gold),
                    shape('bowL', 'sphere', [0.09, 0.66, 0], [0.16, 0.1, 0.1], gold, rot=[0, 0, 25]),
                    shape('bowR', 'sphere', [-0.09, 0.66, 0], [0.16, 0.1, 0.1], gold, rot=[0, 0, -25]),
                ]), shadow(0.62, 0.62, 0.3)])

def select():
    return node('select', children=[
        shape('circle', 'cylinder', [0, 0, 0], [0.9, 0.01, 0.9], hexc('4fe3ff', 0.55), unlit=True)])

def arrow():
    col = hexc('ffd23a', 0.9)
    return node('Arrow', children=[
        shape('shaft', 'box', [0, 0, -0.08], [0.16, 0.02, 0.56], col, unlit=True),
        # The cone's tip points along its own y; turned to point forward and flattened.
        shape('head', 'cone', [0, 0, 0.36], [0.42, 0.34, 0.02], col, rot=[90, 0, 0], unlit=True),
    ])

def lay_egg_ui():
    bg_anim = {'type': 'Animator', 'parameters': [{'name': 'Show', 'type': 'bool', 'default': False}],
               'states': [{'name': 'ProgressIdle', 'length': 1, 'loop': True},
                          {'name': 'ProgressFull', 'length': 0.5, 'loop': True}],
               'defaultState': 'ProgressIdle',
               'transitions': [
                   {'from': 'ProgressIdle', 'to': 'ProgressFull',
                    'conditions': [{'parameter': 'Show', 'equals': True}]},
                   {'from': 'ProgressFull', 'to': 'ProgressIdle',
                    'conditions': [{'parameter': 'Show', 'equals': False}]}]}
    canvas = world_canvas('Canvas', [100, 40], [
        node('Progress', comps=[stretch(), {'type': 'CanvasGroup', 'alpha': 1}], children=[
            node('bg', comps=[rect(size=[72, 12], pos=[0, 0]), image(rgb(0.1, 0.1, 0.12, 0.75)), bg_anim],
                 children=[node('fill', comps=[stretch(2), image(hexc('4fa3ff'), fillMethod='Horizontal',
                                                                  fillOrigin=0, fillAmount=0)])])]),
        node('TxtLevel', active=False, comps=[rect(size=[100, 40], pos=[0, 0]),
                                              text('1', 30, WHITE, bold=True)]),
    ], pos=(0, 0.12, 0))
    return node('layEggUI', children=[canvas])

def egg_value():
    return node('EggValue', children=[world_canvas('Canvas', [200, 50], [
        node('Text', comps=[stretch(), text('+0', 34, hexc('ffd23a'), bold=True)])])])

def fx_merge():
    return node('FxMerge', comps=[particles(duration=0.5, lifetime=0.9, burstCount=26,
                                            startColor=hexc('fff06a'), startSize=0.14, startSpeed=2.6,
                                            gravity=1.5, radius=0.2, shape='hemisphere')],
                children=[node('sparkle', pos=[0, 0.3, 0], comps=[particles(
                    duration=0.4, lifetime=0.6, burstCount=14, startColor=WHITE, startSize=0.08,
                    startSpeed=4, gravity=0, radius=0.1, shape='sphere')])])

def fx_gift_egg():
    return node('FxGiftEgg', comps=[particles(duration=0.6, lifetime=1.2, burstCount=30,
                                              startColor=hexc('ff6fa0'), startSize=0.1, startSpeed=3.2,
                                              gravity=4, radius=0.25, shape='hemisphere')],
                children=[node('confetti', pos=[0, 0.2, 0], comps=[particles(
                    duration=0.6, lifetime=1.2, burstCount=24, startColor=hexc('ffd23a'),
                    startSize=0.09, startSpeed=3.6, gravity=4, radius=0.2, shape='hemisphere')])])

def fx_money():
    return node('FX_money', comps=[particles(duration=0.4, lifetime=0.7, burstCount=8,
                                             startColor=hexc('ffcf33'), startSize=0.09, startSpeed=1.6,
                                             gravity=3, radius=0.05, shape='hemisphere')])

# ---------------------------------------------------------------- scene parts

def tree(name, pos, h=1.0, kind='round'):
    x, z = pos
    parts = [shape('trunk', 'cylinder', [0, 0.5 * h, 0], [0.28 * h, 1.0 * h, 0.28 * h], TRUNK)]
    if kind == 'round':
        parts += [shape('crown', 'sphere', [0, 1.55 * h, 0], [1.5 * h, 1.4 * h, 1.5 * h], LEAF),
                  shape('crownTop', 'sphere', [0.15 * h, 2.1 * h, -0.1 * h], [0.9 * h, 0.8 * h, 0.9 * h], shade(LEAF, 1.12))]
    else:
        parts += [shape('crown', 'cone', [0, 1.6 * h, 0], [1.4 * h, 1.6 * h, 1.4 * h], LEAF2),
                  shape('crownTop', 'cone', [0, 2.35 * h, 0], [1.0 * h, 1.2 * h, 1.0 * h], shade(LEAF2, 1.1))]
    parts.append(shadow(1.6 * h, 1.6 * h, 0.22))
    return node(name, pos=[x, 0, z], children=parts)

def fence():
    x0, x1, z0, z1 = FENCE
    kids = []
    post = [0.12, 0.62, 0.12]
    n = 0

    def add_post(x, z, tall=False):
        nonlocal n
        n += 1
        size = [0.16, 1.0, 0.16] if tall else post
        kids.append(shape('post%02d' % n, 'box', [x, size[1] / 2, z], size, WOOD_DARK))

    def rails(name, a, b, fixed, along_x):
        length = abs(b - a)
        mid = (a + b) / 2
        for k, y in enumerate((0.26, 0.5)):
            pos = [mid, y, fixed] if along_x else [fixed, y, mid]
            size = [length, 0.07, 0.05] if along_x else [0.05, 0.07, length]
            kids.append(shape('%s%d' % (name, k + 1), 'box', pos, size, WOOD))

    def posts_along(a, b, fixed, along_x, count):
        for i in range(count + 1):
            v = a + (b - a) * i / count
            if along_x:
                add_post(v, fixed)
            else:
                add_post(fixed, v)

    posts_along(x0, x1, z0, True, 4)
    rails('railS', x0, x1, z0, True)
    posts_along(x0, x1, z1, True, 4)
    rails('railN', x0, x1, z1, True)
    posts_along(z0, z1, x1, False, 5)
    rails('railE', z0, z1, x1, False)
    # West side with the gate opening.
    g0, g1 = GATE_OPEN
    add_post(x0, -29.65)
    add_post(x0, -24.3)
    rails('railWs', z0, g0, x0, False)
    rails('railWn', g1, z1, x0, False)
    kids.append(shape('gatePostS', 'box', [x0, 0.55, g0], [0.18, 1.1, 0.18], WOOD_DARK))
    kids.append(shape('gatePostN', 'box', [x0, 0.55, g1], [0.18, 1.1, 0.18], WOOD_DARK))
    kids.append(shape('gateBeam', 'box', [x0, 1.12, (g0 + g1) / 2], [0.16, 0.14, g1 - g0 + 0.3], BARN_RED))
    # The two gate leaves stand open outwards.
    leaf = (g1 - g0) / 2 - 0.05
    kids.append(shape('gateLeafS', 'box', [x0 - leaf / 2 * 0.77, 0.38, g0 + 0.05 + leaf / 2 * 0.64],
                      [0.05, 0.5, leaf], WHITE, rot=[0, 50, 0]))
    kids.append(shape('gateLeafN', 'box', [x0 - leaf / 2 * 0.77, 0.38, g1 - 0.05 - leaf / 2 * 0.64],
                      [0.05, 0.5, leaf], WHITE, rot=[0, -50, 0]))
    return node('fence-start', comps=[{'type': 'Outline', 'enabled': False}], children=kids)

def coop_ground():
    x0, x1, z0, z1 = FENCE
    straw = hexc('e9cf86')
    kids = [
        shape('ground', 'plane', [(x0 + x1) / 2, 0.006, (z0 + z1) / 2], [x1 - x0, 1, z1 - z0], straw),
        shape('strawPatch1', 'plane', [8.0, 0.008, -29.6], [1.6, 1, 1.1], shade(straw, 0.93), rot=[0, 20, 0]),
        shape('strawPatch2', 'plane', [11.2, 0.008, -25.0], [1.3, 1, 1.4], shade(straw, 0.93), rot=[0, -15, 0]),
        # Feed and water stand outside the fence, where chickens peck through the rails.
        shape('trough', 'box', [13.1, 0.12, -27.0], [0.34, 0.24, 1.8], hexc('9aa3ad')),
        shape('feed', 'box', [13.1, 0.245, -27.0], [0.26, 0.02, 1.7], hexc('e0b24a')),
        shape('waterer', 'cylinder', [5.55, 0.18, -24.2], [0.5, 0.36, 0.5], hexc('5fa8e0')),
        fence(),
    ]
    return node('farmGround', children=kids)

def barn():
    # The hen house north of the coop, its door opening onto the coop floor.
    cx, cz = 9.4, -21.3
    w, d, h = 5.0, 3.0, 2.4
    kids = [
        shape('walls', 'box', [0, h / 2, 0], [w, h, d], BARN_RED),
        shape('trimBottom', 'box', [0, 0.08, 0], [w + 0.06, 0.16, d + 0.06], WHITE),
        shape('roofL', 'box', [0, h + 0.55, 0.78], [w + 0.4, 0.12, 1.95], hexc('5a4a44'), rot=[-34, 0, 0]),
        shape('roofR', 'box', [0, h + 0.55, -0.78], [w + 0.4, 0.12, 1.95], hexc('5a4a44'), rot=[34, 0, 0]),
        shape('gable', 'box', [0, h + 0.35, 0], [w - 0.05, 0.7, d * 0.55], BARN_RED),
        shape('door', 'box', [0, 0.8, -d / 2 - 0.01], [1.2, 1.6, 0.04], hexc('8c2a24')),
        shape('doorCrossA', 'box', [0, 0.8, -d / 2 - 0.035], [0.1, 1.9, 0.02], WHITE, rot=[0, 0, 37]),
        shape('doorCrossB', 'box', [0, 0.8, -d / 2 - 0.035], [0.1, 1.9, 0.02], WHITE, rot=[0, 0, -37]),
        shape('loft', 'box', [0, 2.05, -d / 2 - 0.01], [0.7, 0.5, 0.04], WHITE),
        shape('ramp', 'box', [0, 0.08, -d / 2 - 0.14], [0.9, 0.05, 0.26], WOOD, rot=[-14, 0, 0]),
        shape('windowL', 'box', [1.7, 1.5, -d / 2 - 0.01], [0.6, 0.5, 0.04], hexc('fff2b0'), emission=0.2),
        shape('windowR', 'box', [-1.7, 1.5, -d / 2 - 0.01], [0.6, 0.5, 0.04], hexc('fff2b0'), emission=0.2),
        shadow(w + 0.8, d + 0.8, 0.18),
    ]
    return node('farm-house', pos=[cx, 0, cz], comps=[{'type': 'Outline', 'enabled': False}], children=kids)

def worker_house():
    # The farm hands' cottage, its door facing their rest spots.
    kids = [
        shape('walls', 'box', [0, 0.9, 0], [2.4, 1.8, 2.6], hexc('f3e3c3')),
        shape('roofL', 'box', [0.62, 2.15, 0], [1.6, 0.12, 3.0], hexc('3f6fb5'), rot=[0, 0, 38]),
        shape('roofR', 'box', [-0.62, 2.15, 0], [1.6, 0.12, 3.0], hexc('3f6fb5'), rot=[0, 0, -38]),
        shape('gable', 'box', [0, 2.0, 0], [1.5, 0.55, 2.55], hexc('f3e3c3')),
        shape('door', 'box', [1.21, 0.6, 0.3], [0.04, 1.2, 0.7], hexc('8a5a34')),
        shape('window', 'box', [1.21, 1.15, -0.7], [0.04, 0.5, 0.6], hexc('bfe6ff')),
        shape('chimney', 'box', [-0.6, 2.6, -0.8], [0.3, 0.8, 0.3], hexc('b5563f')),
        shape('sign', 'box', [1.25, 1.55, 0.3], [0.04, 0.25, 0.75], WOOD),
        shadow(3.0, 3.2, 0.18),
    ]
    return node('House_5', pos=[5.6, 0, -36.6], comps=[{'type': 'Outline', 'enabled': False}], children=kids)

def windmill():
    blades = []
    for k in range(4):
        blades.append(shape('blade%d' % (k + 1), 'box', [0, 0, 0], [0.28, 2.6, 0.04], WHITE,
                            rot=[0, 0, 45 + 90 * k]))
    # 0.9 m along each blade from the hub: shift in the blade's own frame.
    for k, b in enumerate(blades):
        a = math.radians(45 + 90 * k)
        b['position'] = [round(-math.sin(a) * 1.3, 3), round(math.cos(a) * 1.3, 3), 0]
    kids = [
        shape('tower', 'cylinder', [0, 2.1, 0], [1.5, 4.2, 1.5], hexc('f0e6d6')),
        shape('band', 'cylinder', [0, 2.8, 0], [1.53, 0.18, 1.53], BARN_RED),
        shape('door', 'box', [0.0, 0.55, -0.74], [0.5, 1.1, 0.05], hexc('8a5a34')),
        shape('cap', 'cone', [0, 4.75, 0], [1.8, 1.1, 1.8], BARN_RED),
        node('blades', pos=[0, 3.9, -0.95], children=[
            shape('hub', 'sphere', [0, 0, 0], [0.3, 0.3, 0.3], hexc('5a4a44'))] + blades),
        shadow(2.0, 2.0, 0.2),
    ]
    return node('Windmill', pos=[2.4, 0, -21.4], rot=[0, -40, 0],
                comps=[{'type': 'Outline', 'enabled': False}], children=kids)

def truck():
    blue = hexc('3d7ee6')
    kids = [
        shape('chassis', 'box', [0.55, 0.5, 0], [4.0, 0.25, 1.5], hexc('3a3d45')),
        shape('bed', 'box', [-0.2, 0.68, 0], [2.4, 0.1, 1.6], WOOD),
        shape('railL', 'box', [-0.2, 0.86, 0.78], [2.4, 0.28, 0.05], blue),
        shape('railR', 'box', [-0.2, 0.86, -0.78], [2.4, 0.28, 0.05], blue),
        shape('railBack', 'box', [-1.38, 0.86, 0], [0.05, 0.28, 1.6], blue),
        shape('cab', 'box', [1.65, 1.2, 0], [1.1, 1.15, 1.6], blue),
        shape('hood', 'box', [2.55, 0.9, 0], [0.8, 0.6, 1.5], blue),
        shape('windshield', 'box', [2.21, 1.45, 0], [0.03, 0.48, 1.4], hexc('bfe6ff')),
        shape('windowL', 'box', [1.7, 1.45, 0.805], [0.7, 0.42, 0.02], hexc('bfe6ff')),
        shape('windowR', 'box', [1.7, 1.45, -0.805], [0.7, 0.42, 0.02], hexc('bfe6ff')),
        shape('lampL', 'sphere', [2.96, 0.95, 0.55], [0.12, 0.14, 0.14], hexc('fff3a0'), emission=0.8),
        shape('lampR', 'sphere', [2.96, 0.95, -0.55], [0.12, 0.14, 0.14], hexc('fff3a0'), emission=0.8),
    ]
    for nm, x, z in (('wheelFL', 2.3, 0.78), ('wheelFR', 2.3, -0.78), ('wheelRL', -0.7, 0.78),
                     ('wheelRR', -0.7, -0.78)):
        kids.append(shape(nm, 'cylinder', [x, 0.32, z], [0.64, 0.22, 0.64], hexc('24262b'), rot=[90, 0, 0]))
    points = []
    k = 0
    for x in (0.6, -0.2, -1.0):       # from the cab backwards
        for z in (0.5, 0.0, -0.5):
            k += 1
            points.append(node('point%02d' % k, pos=[x, 0.73, z], active=False, children=[
                shape('box', 'box', [0, 0.1, 0], [0.7, 0.2, 0.46], CARDBOARD),
                shape('tape', 'box', [0, 0.202, 0], [0.7, 0.006, 0.1], TAPE)]))
    kids.append(node('boxPoints', children=points))
    kids.append(shadow(4.6, 2.0, 0.25))
    return node('car', children=kids)

def car_fill_ui():
    # The countdown to the next truck, on a sign by the loading spot.
    return node('carFillUI', pos=[16.2, 0, -34.3], children=[
        shape('pole', 'cylinder', [0, 0.8, 0], [0.08, 1.6, 0.08], hexc('9aa3ad')),
        world_canvas('Canvas', [230, 70], [
            node('title', comps=[rect(size=[230, 30], pos=[0, 20]), text('TRUCK', 24, WHITE, bold=True)]),
            node('fillBg', comps=[rect(size=[200, 22], pos=[0, -10]), image(rgb(0.12, 0.1, 0.08, 0.85))],
                 children=[node('fill', comps=[stretch(3), image(hexc('62d94f'), fillMethod='Horizontal',
                                                                 fillOrigin=0, fillAmount=0)])]),
        ], pos=(0, 1.9, 0), rot=CAM_ROT),
    ])

def trash():
    green = hexc('4a9e5c')
    return node('Trash', pos=[13.85, 0, -29.7], comps=[{
        'type': 'Animator', 'keepStateOnDisable': True,
        'states': [{'name': 'TrashHide', 'length': 1, 'loop': True},
                   {'name': 'TrashAppear', 'length': 0.3},
                   {'name': 'TrashShow', 'length': 1, 'loop': True},
                   {'name': 'TrashDisappear', 'length': 0.3}],
        'defaultState': 'TrashHide',
        'transitions': [{'from': 'TrashAppear', 'to': 'TrashShow', 'exitTime': 1},
                        {'from': 'TrashDisappear', 'to': 'TrashHide', 'exitTime': 1}]}],
        children=[
            shape('bin', 'cylinder', [0, 0.4, 0], [0.7, 0.8, 0.7], green),
            shape('rim', 'cylinder', [0, 0.8, 0], [0.78, 0.06, 0.78], shade(green, 0.8)),
            shape('lid', 'cylinder', [0, 0.88, 0], [0.74, 0.08, 0.74], shade(green, 1.15)),
            shape('handle', 'box', [0, 0.96, 0], [0.3, 0.06, 0.08], shade(green, 0.7)),
            shape('coin', 'cylinder', [0, 0.5, -0.36], [0.3, 0.02, 0.3], hexc('ffcf33'), rot=[90, 0, 0], emission=0.3),
            node('FX_Delect', pos=[0, 0.9, 0], children=[node('getcash', comps=[particles(
                duration=0.5, lifetime=0.9, burstCount=16, startColor=hexc('ffcf33'), startSize=0.12,
                startSpeed=3, gravity=5, radius=0.15, shape='hemisphere')])]),
            shadow(0.9, 0.9, 0.25),
        ])

def scene_mgr():
    building = node('building', children=[
        node('building01', children=[worker_house()]),
        node('building02', children=[barn()]),
        node('building03', children=[windmill()]),
        node('FarmBuild', children=[coop_ground()]),
    ])
    car = {'template': 'scene/FarmTruck', 'name': 'car', 'position': [CAR_MAX_X, 0, CAR_Z]}
    return node('SceneMgr', children=[car, car_fill_ui(), trash(), building])

HOUSE_POS = []
for row, z in enumerate((-24.55, -26.35, -28.15, -29.95)):
    for col, x in enumerate((7.15, 8.65, 10.15, 11.65)):
        dx = 0.3 if row % 2 else -0.1
        HOUSE_POS.append((round(x + dx, 3), round(z, 3)))

BOX_SPOTS = []
for x in (13.25, 14.0, 14.75):
    for z in (-32.16, -32.8, -33.44):
        BOX_SPOTS.append((x, z))

def chicken_mgr():
    spots = [node('Pos%02d' % (i + 1), pos=[x, 0, z]) for i, (x, z) in enumerate(HOUSE_POS)]
    boxs = [node('box%02d' % (i + 1), pos=[x, 0.1, z]) for i, (x, z) in enumerate(BOX_SPOTS)]
    label = node('eggCashCountUI', pos=[14.0, 0, -33.6], children=[
        world_canvas('Canvas', [280, 120], [
            node('BG', comps=[stretch(), image(rgb(0.22, 0.14, 0.08, 0.78))], children=[
                node('Text', comps=[rect(size=[-20, 60], pos=[0, 22], anchor_min=[0, 0.5], anchor_max=[1, 0.5]),
                                    text('0', 46, hexc('ffe066'), bold=True)]),
                node('Text (1)', comps=[rect(size=[-20, 44], pos=[0, -30], anchor_min=[0, 0.5], anchor_max=[1, 0.5]),
                                        text('0 /s', 32, hexc('fff7dc'))]),
            ])], pos=(0, 1.75, 0), rot=CAM_ROT),
    ])
    egg_box_here = {'template': 'Prefab/EggBox', 'name': 'EggBox', 'position': [12.5, 0.74, PACK[2]]}
    return node('ChickenMgr', children=[node('HousePos', children=spots), node('boxs', children=boxs),
                                        egg_box_here, label])

def camera_mgr():
    farm = node('FarmCamera', tag='MainCamera', pos=list(LOW_POS), rot=CAM_ROT, comps=[{
        'type': 'Camera', 'fieldOfView': 50, 'nearClipPlane': 0.5, 'farClipPlane': 400,
        'cullingMask': -33, 'depth': 0, 'backgroundColor': hexc('9fd8f5'), 'clearFlags': 'SolidColor'}])
    hatch = node('HatchCamera', active=False, pos=[HATCH[0], 2.3, HATCH[2] - 5.6], rot=[14, 0, 0], comps=[{
        'type': 'Camera', 'fieldOfView': 40, 'nearClipPlane': 0.3, 'farClipPlane': 100,
        'cullingMask': -33, 'depth': 0, 'backgroundColor': hexc('2b2150'), 'clearFlags': 'SolidColor'}])
    return node('CameraMgr', comps=[{'type': 'CameraMgr'}], children=[farm, hatch])

HATCH = (-40.0, 0, -27.0)

def hatch_stage():
    return node('HatchStage', pos=list(HATCH), children=[
        shape('floor', 'cylinder', [0, 0.05, 0], [7, 0.1, 7], hexc('6b4f8f')),
        shape('backdrop', 'box', [0, 2.5, 3.2], [10, 5, 0.2], hexc('3b2d6b')),
        shape('nest', 'cylinder', [0, 0.22, 0], [1.7, 0.34, 1.7], hexc('9c6b3a')),
        shape('straw', 'cylinder', [0, 0.4, 0], [1.45, 0.04, 1.45], hexc('f2d37a')),
        shape('lamp', 'sphere', [0, 3.2, 0.8], [0.5, 0.5, 0.5], hexc('ffcf7a'), emission=1.0),
        shape('lampCord', 'cylinder', [0, 4.2, 0.8], [0.04, 1.6, 0.04], hexc('2b2b30')),
        shape('glow', 'cylinder', [0, 0.11, 0], [3.2, 0.01, 3.2], hexc('ffcf7a', 0.25), unlit=True),
    ])

def decor():
    kids = []
    # Roads and yards.
    kids.append(shape('road', 'plane', [43.0, 0.004, CAR_Z], [56, 1, 2.5], hexc('5b5e66')))
    kids.append(shape('roadEdgeN', 'plane', [43.0, 0.005, CAR_Z + 1.3], [56, 1, 0.12], hexc('e8e2d0')))
    kids.append(shape('roadEdgeS', 'plane', [43.0, 0.005, CAR_Z - 1.3], [56, 1, 0.12], hexc('e8e2d0')))
    for i in range(10):
        kids.append(shape('dash%02d' % (i + 1), 'plane', [18.5 + 2.4 * i, 0.006, CAR_Z], [1.0, 1, 0.12],
                          hexc('fff3b0')))
    kids.append(shape('packingYard', 'plane', [13.3, 0.003, -32.95], [4.3, 1, 2.6], hexc('d8d2c4')))
    kids.append(shape('restYard', 'plane', [8.6, 0.003, -36.6], [2.4, 1, 7.4], hexc('c9a878')))
    kids.append(shape('gatePath', 'plane', [4.6, 0.004, GATE[2]], [2.8, 1, 1.4], hexc('c9a878')))
    kids.append(shape('workerPath', 'plane', [10.3, 0.004, -32.3], [3.6, 1, 1.0], hexc('c9a878')))
    # Packing table where the open egg box stands, and the pallet for packed boxes.
    table = node('PackingTable', pos=[12.5, 0, PACK[2]], children=[
        shape('top', 'box', [0, 0.7, 0], [0.9, 0.06, 0.8], WOOD),
        shape('legA', 'box', [0.38, 0.34, 0.33], [0.07, 0.68, 0.07], WOOD_DARK),
        shape('legB', 'box', [-0.38, 0.34, 0.33], [0.07, 0.68, 0.07], WOOD_DARK),
        shape('legC', 'box', [0.38, 0.34, -0.33], [0.07, 0.68, 0.07], WOOD_DARK),
        shape('legD', 'box', [-0.38, 0.34, -0.33], [0.07, 0.68, 0.07], WOOD_DARK),
        shadow(1.1, 1.0, 0.2),
    ])
    kids.append(table)
    kids.append(node('Pallet', pos=[14.0, 0, -32.8], children=[
        shape('deck', 'box', [0, 0.08, 0], [2.5, 0.04, 2.0], WOOD),
        shape('skidA', 'box', [0, 0.03, 0.8], [2.5, 0.06, 0.16], WOOD_DARK),
        shape('skidB', 'box', [0, 0.03, 0], [2.5, 0.06, 0.16], WOOD_DARK),
        shape('skidC', 'box', [0, 0.03, -0.8], [2.5, 0.06, 0.16], WOOD_DARK),
    ]))
    kids.append(node('RestBench', pos=[7.55, 0, -36.8], children=[
        shape('seat', 'box', [0, 0.42, 0], [0.45, 0.07, 6.6], WOOD),
        shape('legN', 'box', [0, 0.2, 3.0], [0.4, 0.4, 0.1], WOOD_DARK),
        shape('legS', 'box', [0, 0.2, -3.0], [0.4, 0.4, 0.1], WOOD_DARK),
    ]))
    # Crops beside the coop.
    field = [shape('soil', 'plane', [16.6, 0.004, -25.8], [4.6, 1, 6.2], hexc('9c6b3a'))]
    for i in range(5):
        field.append(shape('row%d' % (i + 1), 'box', [14.8 + 0.9 * i, 0.22, -25.8], [0.4, 0.44, 5.6],
                           hexc('6ccf4f') if i % 2 == 0 else hexc('5bbd44')))
    kids.append(node('CropField', children=field))
    for i, (x, z) in enumerate(((16.9, -29.9), (18.3, -30.2))):
        kids.append(shape('pumpkin%d' % (i + 1), 'sphere', [x, 0.2, z], [0.5, 0.38, 0.5], ORANGE))
    # Hay, a pond, flowers and trees around the farm.
    for i, (x, z, r) in enumerate(((13.3, -22.2, 0), (13.5, -23.5, 80), (3.7, -24.2, 30))):
        kids.append(shape('hay%d' % (i + 1), 'cylinder', [x, 0.35, z], [0.8, 0.9, 0.8], hexc('f2d37a'),
                          rot=[90, r, 0]))
    kids.append(node('Pond', pos=[1.8, 0, -33.6], children=[
        shape('water', 'cylinder', [0, 0.01, 0], [3.6, 0.02, 2.6], hexc('5cc4f2')),
        shape('shore', 'cylinder', [0, 0.005, 0], [4.0, 0.01, 3.0], hexc('d8c48a')),
        shape('lily1', 'cylinder', [0.6, 0.025, 0.3], [0.4, 0.01, 0.4], hexc('4fb84a')),
        shape('lily2', 'cylinder', [-0.7, 0.025, -0.4], [0.3, 0.01, 0.3], hexc('4fb84a')),
    ]))
    flowers = []
    for i, (x, z, c) in enumerate(((3.2, -28.6, 'ff6f9f'), (3.6, -29.2, 'ffd23a'), (2.9, -29.6, 'ffffff'),
                                   (15.0, -30.5, 'ff6f9f'), (14.6, -31.0, 'b08be3'), (6.3, -33.0, 'ffd23a'),
                                   (6.9, -33.5, 'ff6f9f'))):
        flowers.append(shape('flower%d' % (i + 1), 'sphere', [x, 0.12, z], [0.2, 0.2, 0.2], hexc(c)))
    kids.append(node('Flowers', children=flowers))
    trees = [((0.6, -25.5), 1.0, 'round'), ((-0.6, -29.5), 1.2, 'pine'), ((-0.2, -22.0), 1.1, 'pine'),
             ((5.2, -18.8), 1.0, 'round'), ((13.8, -19.6), 1.15, 'round'), ((16.2, -21.2), 0.9, 'pine'),
             ((19.8, -24.5), 1.2, 'round'), ((20.6, -28.8), 1.0, 'pine'), ((2.6, -38.5), 1.0, 'round'),
             ((13.6, -37.4), 0.9, 'round'), ((18.5, -36.8), 1.1, 'pine'), ((22.5, -37.5), 1.0, 'round'),
             ((-1.0, -36.0), 1.1, 'pine'), ((9.0, -18.2), 1.0, 'pine')]
    kids.append(node('Trees', children=[tree('tree%02d' % (i + 1), p, h, k) for i, (p, h, k) in enumerate(trees)]))
    kids.append(node('Mailbox', pos=[15.6, 0, -30.9], children=[
        shape('post', 'box', [0, 0.45, 0], [0.1, 0.9, 0.1], WOOD_DARK),
        shape('box', 'box', [0, 0.98, 0], [0.3, 0.22, 0.45], hexc('e8493f')),
        shape('flag', 'box', [0.17, 1.05, 0.05], [0.02, 0.2, 0.06], hexc('ffd23a')),
    ]))
    return node('Decor', children=kids)

def farm():
    ground = node('Ground', layer='Floor', pos=[10, 0, -28], comps=[
        {'type': 'BoxCollider', 'center': [0, -0.05, 0], 'size': [140, 0.1, 140]}], children=[
        shape('grass', 'plane', [0, 0, 0], [140, 1, 140], GRASS)])
    sun = node('Sun', rot=[52, 12, 0], comps=[{'type': 'Light', 'color': hexc('fff4e0'), 'intensity': 1.05,
                                                'ambient': hexc('8c96ad')}])
    return node('Farm', children=[
        sun, ground, camera_mgr(), chicken_mgr(), scene_mgr(),
        {'template': 'scene/FarmDecor', 'name': 'Decor'}, hatch_stage()])

# ---------------------------------------------------------------- write

write('scene/Farm', farm())
write('scene/FarmTruck', truck())
write('scene/FarmDecor', decor())
write('Prefab/EggBox', egg_box())
write('Prefab/Gift', gift())
write('Prefab/Worker', worker())
write('Prefab/select', select())
write('Prefab/Arrow', arrow())
write('Prefab/UI/layEggUI', lay_egg_ui())
write('Prefab/UI/EggValue', egg_value())
write('Prefab/Particle/FxMerge', fx_merge())
write('Prefab/Particle/FxGiftEgg', fx_gift_egg())
write('Prefab/Particle/FX_money', fx_money())
for t in range(1, 21):
    write('Prefab/Chicken/Chicken%02d' % t, chicken(t))
    write('Prefab/Product/Egg_%d' % t, egg(t))
print('written to', ROOT)
