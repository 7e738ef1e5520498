"""Drawings through ezdxf, the open DXF library other programs read and write DXF with.

Run by the loader tests with Debian's interpreter (python3-ezdxf):
  make DIR          writes drawings as ezdxf writes them (R12, R2000, R2013, R2018), one of an array
                    insert and an older file without handles, owners or subclass markers
  sample FILE       reads the main job's drawing strictly and audits it; checks its layers,
                    linetypes, colours and that the system's objects stand in model space
  saveas IN OUT     reads IN and saves it as ezdxf writes it
  same A B          reads both strictly and compares what they hold (entities of model space and
                    of the blocks with their layers, coordinates and texts, lines' colours and
                    materials, polylines' and leaders' vertices and inserts' attributes, and the
                    tables' fields)
  groups A B [TYPES [HANDLE...]]
                    reads B strictly and audits it; the entities of A and B in the same spaces, and
                    each entity record of A (by handle; of the TYPES only, named with commas between
                    them, but those of the HANDLEs, when given) in B with the same subclass markers
                    and the same first value of every group code, and no group code A's record lacks
  links FILE        writes a drawing whose dictionary lists objects it does not own beside one it
                    owns, as ezdxf writes one
  linked FILE       reads FILE strictly; the entries of the links drawing name the objects ezdxf
                    gave them, each object's owner its own
  audit IN OUT      audits both; what the audit of OUT finds (errors and fixes) that the audit of IN
                    does not
  tables FILE       lists each table's records with their handles; fails where ezdxf warns as it
                    reads (a record it finds in a table of another kind is left out)
  linetypes FILE    lists the linetypes with their handles and pattern groups; fails without
                    ByBlock, ByLayer or Continuous
  graphics FILE     lists the entities of model space with their layers, colours, linetypes and
                    lineweights
  fields FILE       lists the entities of model space with their layers and lineweights, a hatch's
                    pattern, solid flag and pattern lines, a lightweight polyline's flags and a
                    multi-line text's rotation; and the layers with their lineweights
  paths FILE        lists the hatches' boundary paths (polyline paths with their vertices, edge
                    paths with their edges' values)
  asread A B [A B ...]
                    for each drawing A and its save B: reads B strictly as it reads A (same, and
                    the same hatches' paths and fields listings)
  codepages DIR     writes drawings of versions before R2007 whose names and texts are in a code
                    page (DIR/NAME.dxf for each NAME of CODEPAGES) and checks that each file holds
                    them in the page's bytes or as escapes
  codepage NAME FILE  reads FILE strictly and audits it; its layer, its block (record and begin),
                    the block's insert, the text with its xdata and the multi-line text on the
                    layer hold the names and texts of NAME
  layernames LAYER FILE  reads FILE strictly, its text as UTF-8 with no byte let through that is
                    none, and audits it; LAYER is a layer of its table and its current layer, and
                    every entity of model space stands on a layer of the table
  mtext TEXT FILE   reads FILE strictly, its text as UTF-8, and audits it; the one multi-line text
                    of model space holds TEXT, its pieces joined
  places FILE       where the entities of model space stand, by colour: each colour number of
                    them and the box (least x, least y, most x, most y) of what its entities draw in
                    the world, their object coordinates and blocks placed as ezdxf places them
Exit code 0 when all holds, 1 (with the reasons on stdout) when not.
"""

import contextlib
import io
import logging
import sys

import ezdxf
from ezdxf import bbox

ROUND = 6


def build(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    doc.layers.add("Walls", color=3)
    doc.layers.add("Ducts", color=5)
    doc.styles.new("Mono", dxfattribs={"font": "cour.ttf", "width": 0.8})
    doc.dimstyles.new("Big", dxfattribs={"dimasz": 5.0, "dimtxt": 3.5})
    door = doc.blocks.new("Door", base_point=(1, 2))
    door.add_line((0, 0), (1, 0))
    door.add_circle((0, 0), 0.5)
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})
    msp.add_circle((5, 5), 2, dxfattribs={"color": 1})
    msp.add_arc((0, 0), 3, 0, 90, dxfattribs={"true_color": ezdxf.rgb2int((10, 20, 30))})
    msp.add_lwpolyline([(0, 0), (1, 1, 0, 0, 0.5), (2, 0)], dxfattribs={"layer": "Ducts"})
    msp.add_text("Hello", dxfattribs={"height": 2.5, "style": "Mono"})
    msp.add_mtext("Multi\\Pline", dxfattribs={"char_height": 1.5})
    msp.add_blockref("Door", (10, 10), dxfattribs={"rotation": 30})
    msp.add_blockref("Door", (30, 30), dxfattribs={"rotation": 15}).grid(size=(3, 2), spacing=(4, 5))
    solid = msp.add_hatch(color=2)
    solid.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)
    edges = msp.add_hatch(color=3)
    path = edges.paths.add_edge_path()
    path.add_line((0, 0), (5, 0))
    path.add_arc((5, 2), 2, -90, 90)
    path.add_line((5, 4), (0, 4))
    path.add_line((0, 4), (0, 0))
    # A custom entity of an application neither ezdxf nor the stand-in knows, with its class row:
    # ezdxf keeps it as it reads it and writes it back.
    text = io.StringIO()
    doc.write(text)
    text = text.getvalue()
    row = "  0\nCLASS\n  1\nZOLT_SHAPE\n  2\nZoltShape\n  3\nTestApp\n 90\n0\n 91\n1\n280\n0\n281\n1\n"
    text = text.replace("  2\nCLASSES\n", "  2\nCLASSES\n" + row, 1)
    shape = ("  0\nZOLT_SHAPE\n  5\nFFF0\n330\n%s\n100\nAcDbEntity\n  8\nWalls\n100\nZoltShape\n"
             " 40\n12.5\n  1\nkept as it is\n" % msp.block_record_handle)
    end = "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n"
    text = text.replace(end, shape + end, 1)
    return ezdxf.read(io.StringIO(text))


def build_r12():
    # What R12 holds: no lightweight polylines, multi-line texts, hatches or class rows.
    doc = ezdxf.new("R12", setup=True)
    msp = doc.modelspace()
    doc.layers.add("Walls", color=3)
    doc.layers.add("Dash", color=2, linetype="DASHED")
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})
    msp.add_circle((5, 5), 2)
    msp.add_arc((0, 0), 3, 0, 90)
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)])
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    msp.add_text("Hello", dxfattribs={"height": 2.5})
    door = doc.blocks.new("Door", base_point=(1, 2))
    door.add_line((0, 0), (1, 0))
    door.add_attdef("TAG", (0, 0), dxfattribs={"height": 1})
    for x in (10, 20):
        msp.add_blockref("Door", (x, x)).add_auto_attribs({"TAG": "v%d" % x})
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()
    doc.layout("Layout1").add_viewport(center=(100, 100), size=(50, 50), view_center_point=(5, 5),
                                       view_height=20)
    return doc


OLDER = "".join(
    "%3s\n%s\n" % tuple(item.split(" ", 1)) if " " in item else "%3s\n\n" % item
    for item in (
        "0 SECTION;2 HEADER;9 $ACADVER;1 AC1009;0 ENDSEC;"
        "0 SECTION;2 TABLES;0 TABLE;2 LAYER;70 1;0 LAYER;2 WALLS;70 0;62 3;6 CONTINUOUS;0 ENDTAB;0 ENDSEC;"
        "0 SECTION;2 BLOCKS;0 BLOCK;8 0;2 DOOR;70 0;10 1.0;20 2.0;30 0.0;3 DOOR;"
        "0 LINE;8 0;10 0.0;20 0.0;30 0.0;11 1.0;21 0.0;31 0.0;0 ENDBLK;8 0;0 ENDSEC;"
        "0 SECTION;2 ENTITIES;0 LINE;8 WALLS;62 1;10 0.0;20 0.0;30 0.0;11 10.0;21 5.0;31 0.0;"
        "0 CIRCLE;8 0;10 5.0;20 5.0;30 0.0;40 2.0;"
        "0 INSERT;8 0;2 DOOR;10 3.0;20 3.0;30 0.0;50 90.0;"
        "0 TEXT;8 0;10 1.0;20 1.0;30 0.0;40 2.5;1 Old text;0 ENDSEC;0 EOF"
    ).split(";")
)


def build_kinds(version):
    """The kinds of entity the stand-in reads with classes of its own or keeps as read: a solid, 2D
    and 3D polylines, a leader, a block inserted with attributes and a linear dimension."""
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"color": 4})
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], dxfattribs={"layer": "Ducts"})
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    msp.add_leader([(0, 0), (5, 5), (10, 5)])
    door = doc.blocks.new("Door", base_point=(1, 2))
    door.add_line((0, 0), (1, 0))
    door.add_attdef("TAG", (0, 0), dxfattribs={"height": 1})
    for x in (10, 20):
        door_ref = msp.add_blockref("Door", (x, x), dxfattribs={"rotation": x * 3})
        door_ref.add_auto_attribs({"TAG": "D%d" % x})
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()
    msp.add_linear_dim(base=(20, 5), p1=(20, 0), p2=(25, 3), angle=30).render()
    return doc


def build_curves(version):
    """Hatches whose edge paths hold elliptic arcs and splines: a whole ellipse, half of one closed by
    a line, a clockwise arc of one closed by its chord under a pattern, a spline without fit points
    before a line and one ending its path (which R2000 gives without a number of fit points), and a
    rational spline with fit points and tangents ending its path."""
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_hatch(color=1).paths.add_edge_path().add_ellipse((5, 5), major_axis=(0, 2), ratio=0.5)
    path = msp.add_hatch(color=2).paths.add_edge_path()
    path.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5, start_angle=0, end_angle=180)
    path.add_line((-4, 0), (4, 0))
    hatch = msp.add_hatch(color=3)
    hatch.set_pattern_fill("ANSI31", scale=0.1)
    path = hatch.paths.add_edge_path()
    path.add_ellipse((10, 0), major_axis=(4, 0), ratio=0.5, start_angle=225, end_angle=315, ccw=False)
    path.add_line((10 + 1.7888543819998317, -1.7888543819998317), (10 - 1.7888543819998317, -1.7888543819998317))
    arch = dict(control_points=[(0, 0), (2, 3), (5, 3), (7, 0)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    path = msp.add_hatch(color=4).paths.add_edge_path()
    path.add_spline(**arch)
    path.add_line((7, 0), (0, 0))
    path = msp.add_hatch(color=5).paths.add_edge_path()
    path.add_line((7, 0), (0, 0))
    path.add_spline(**arch)
    path = msp.add_hatch(color=6).paths.add_edge_path()
    path.add_line((7, 0), (0, 0))
    path.add_spline(fit_points=[(0, 0), (2, 3), (5, 3), (7, 0)], control_points=[(0, 0), (1, 3), (6, 3), (7, 0)],
                    knot_values=[0, 0, 0, 0, 1, 1, 1, 1], weights=[1, 2, 2, 1], degree=3, start_tangent=(1, 1),
                    end_tangent=(1, -1))
    return doc


def build_dims(version):
    """Dimensions of every kind the stand-in reads with classes of its own or keeps as read: two linear
    (rotated) ones, an aligned, an angular and a radial one, each with its block."""
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0)).render()
    msp.add_linear_dim(base=(20, 5), p1=(20, 0), p2=(25, 3), angle=30).render()
    aligned = msp.add_aligned_dim(p1=(30, 0), p2=(35, 5), distance=2)
    aligned.render()
    aligned.dimension.dxf.dimtype = 1 | 32  # ezdxf writes it as a rotated one: its DXF kind is aligned
    msp.add_angular_dim_2l(base=(50, 10), line1=((40, 0), (50, 0)), line2=((40, 0), (45, 5))).render()
    msp.add_radius_dim(center=(60, 0), radius=3, angle=45).render()
    return doc


def build_array(version):
    """An array insert: a block of one line, 2 long, inserted in 3 rows 5 apart by 2 columns 4 apart, turned 30
    degrees."""
    doc = ezdxf.new(version)
    vent = doc.blocks.new("Vent")
    vent.add_line((0, 0), (2, 0))
    doc.modelspace().add_blockref("Vent", (10, 10), dxfattribs={"rotation": 30}).grid(size=(3, 2), spacing=(5, 4))
    return doc


def make(folder):
    for version in ("R2000", "R2013", "R2018"):
        build(version).saveas("%s/ez-%s.dxf" % (folder, version))
    for version in ("R2000", "R2018"):
        build_curves(version).saveas("%s/curves-%s.dxf" % (folder, version))
        build_kinds(version).saveas("%s/kinds-%s.dxf" % (folder, version))
        build_dims(version).saveas("%s/dims-%s.dxf" % (folder, version))
    build_array("R2018").saveas("%s/array-R2018.dxf" % folder)
    build_r12().saveas("%s/ez-R12.dxf" % folder)
    with open("%s/older.dxf" % folder, "w") as out:
        out.write(OLDER)
    return []


def rounded(values):
    return tuple(round(v, ROUND) for v in values)


def entity(e):
    t = e.dxftype()
    d = e.dxf
    # A record without a layer is on layer 0, as DXF has it.
    out = [t, d.get("layer", "0") if d.is_supported("layer") else None]
    if t == "LINE":
        out += [rounded(d.start), rounded(d.end), d.get("color", 256), d.get("material_handle")]
    elif t == "CIRCLE":
        out += [rounded(d.center), round(d.radius, ROUND), d.get("color", 256)]
    elif t == "ARC":
        out += [rounded(d.center), round(d.radius, ROUND), round(d.start_angle, ROUND),
                round(d.end_angle, ROUND), d.get("true_color")]
    elif t == "LWPOLYLINE":
        out += [[rounded(p) for p in e.get_points()], e.closed]
    elif t == "TEXT":
        out += [d.text, rounded(d.insert), round(d.height, ROUND), d.style]
    elif t == "MTEXT":
        out += [e.text, rounded(d.insert), round(d.char_height, ROUND)]
    elif t == "INSERT":
        out += [d.name, rounded(d.insert), round(d.rotation, ROUND), d.column_count, d.row_count,
                round(d.column_spacing, ROUND), round(d.row_spacing, ROUND),
                [(a.dxf.tag, a.dxf.text) for a in e.attribs]]
    elif t == "POLYLINE":
        out += [[rounded(v.dxf.location) for v in e.vertices], e.is_closed]
    elif t == "LEADER":
        out += [[rounded(v) for v in e.vertices], d.get("material_handle")]
    elif t == "HATCH":
        # A polyline path may come back as its edges: the points each path passes are compared.
        out += [d.pattern_name, d.get("color", 256), d.solid_fill, len(e.paths),
                [sorted({rounded(v) for v in path_points(p)}) for p in e.paths]]
    elif hasattr(e, "xtags"):
        out += [[(tag.code, tag.value) for tag in sub] for sub in e.xtags.subclasses[1:]]
    return out


def path_points(path):
    if hasattr(path, "vertices"):
        return [tuple(v[:2]) for v in path.vertices]
    points = []
    for edge in path.edges:
        if hasattr(edge, "center"):
            points += [tuple(edge.center), (edge.radius, 0)]
        else:
            points += [tuple(edge.start), tuple(edge.end)]
    return points


def summary(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    return {
        "audit": [err.message for err in auditor.errors],
        "model space": [entity(e) for e in doc.modelspace()],
        "blocks": {b.name: [entity(e) for e in b] for b in doc.blocks if not b.name.startswith("*")},
        # Names of tables' records compare as DXF compares them, case ignored.
        "layers": sorted((l.dxf.name.upper(), l.dxf.color, l.dxf.linetype.upper()) for l in doc.layers),
        "linetypes": sorted(l.dxf.name.upper() for l in doc.linetypes),
        "styles": sorted((s.dxf.name, s.dxf.font, round(s.dxf.width, ROUND)) for s in doc.styles),
        "dimstyles": sorted((s.dxf.name, s.dxf.dimasz, s.dxf.dimtxt) for s in doc.dimstyles),
    }


def same(a, b):
    first, second = summary(a), summary(b)
    problems = ["%s audits with errors: %s" % (b, second["audit"])] if second["audit"] else []
    for key in first:
        if key != "audit" and first[key] != second[key]:
            problems.append("%s differ:\n  %s\n  %s" % (key, first[key], second[key]))
    return problems


def entity_records(path):
    """The entity records of the ENTITIES and BLOCKS sections by handle: each as its type, its subclass
    markers in order and the first value of each group code."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.read().splitlines()
    records, section, current = {}, None, None
    for i in range(0, len(lines) - 1, 2):
        code, value = int(lines[i]), lines[i + 1]
        if code == 0:
            current = None
            if value in ("SECTION", "ENDSEC", "BLOCK", "ENDBLK", "EOF"):
                section = None if value == "ENDSEC" else section
                continue
            if section in ("ENTITIES", "BLOCKS"):
                current = {"type": value, "markers": [], "first": {}}
            continue
        if code == 2 and lines[i - 2].strip() == "0" and lines[i - 1] == "SECTION":
            section = value
            continue
        if current is None:
            continue
        if code == 5 and "handle" not in current:
            current["handle"] = value.upper()
            records[current["handle"]] = current
        if code == 100:
            current["markers"].append(value)
        current["first"].setdefault(code, value)
    return records


def same_value(code, a, b):
    # Numbers compare as numbers, names of table records as DXF compares them (case ignored).
    try:
        return float(a) == float(b)
    except ValueError:
        pass
    return a.upper() == b.upper() if code in (6, 8) else a == b


def spaces(doc):
    out = {}
    for block in doc.blocks:
        out[block.name.upper()] = sorted((e.dxf.handle, e.dxftype()) for e in block)
    return out


def groups(a, b, only=None, *left_out):
    theirs, ours = ezdxf.readfile(a), ezdxf.readfile(b)
    auditor = ours.audit()
    problems = ["%s audits with: %s" % (b, err.message) for err in auditor.errors + auditor.fixes]
    first, second = spaces(theirs), spaces(ours)
    for name in sorted(set(first) | set(second)):
        if first.get(name) != second.get(name):
            problems.append("block %s holds %s, not %s" % (name, second.get(name), first.get(name)))
    saved = entity_records(b)
    for handle, record in sorted(entity_records(a).items()):
        if only is not None and (record["type"] not in only.split(",") or
                                 handle in {h.upper() for h in left_out}):
            continue
        back = saved.get(handle)
        what = "%s %s" % (record["type"], handle)
        if back is None or back["type"] != record["type"]:
            problems.append("%s is not saved as it" % what)
            continue
        if back["markers"] != record["markers"]:
            problems.append("%s has subclass markers %s, not %s" % (what, back["markers"], record["markers"]))
        for code, value in sorted(record["first"].items()):
            if code not in back["first"]:
                problems.append("%s lost group %d (%r)" % (what, code, value))
            elif not same_value(code, value, back["first"][code]):
                problems.append("%s group %d is %r, not %r" % (what, code, back["first"][code], value))
        for code in sorted(set(back["first"]) - set(record["first"])):
            problems.append("%s gained group %d (%r)" % (what, code, back["first"][code]))
    return problems


def build_links():
    """A dictionary listing what it does not own (ezdxf's add names an object without taking it): a
    layer, a dictionary of the root dictionary, an xrecord another dictionary owns and names under
    two keys; beside an xrecord of its own."""
    doc = ezdxf.new("R2000")
    doc.layers.add("Walls", color=3)
    store = doc.rootdict.add_new_dict("ZOLT_STORE")
    note = store.add_xrecord("Note")
    note.reset([(1, "note")])
    store.add("Note again", note)
    links = doc.rootdict.add_new_dict("ZOLT_LINKS")
    links.add_xrecord("Mine").reset([(1, "mine")])
    links.add("Walls layer", doc.layers.get("Walls"))
    links.add("Store", store)
    links.add("Note", note)
    return doc


def linked(path):
    # Not audited: ezdxf's audit makes a dictionary the owner of every entry it lists.
    doc = ezdxf.readfile(path)
    root = doc.rootdict
    store, links = root.get("ZOLT_STORE"), root.get("ZOLT_LINKS")
    if store is None or links is None:
        return ["the root dictionary lacks its dictionaries: %s" % sorted(root.keys())]
    layer, note = doc.layers.get("Walls"), store.get("Note")
    mine = links.get("Mine")
    # Each entry: the object it names and that object's owner.
    expected = [
        (links, "Mine", mine, links),
        (links, "Walls layer", layer, doc.layers.head),
        (links, "Store", store, root),
        (links, "Note", note, store),
        (store, "Note", note, store),
        (store, "Note again", note, store),
    ]
    problems = []
    for where, key, obj, owner in expected:
        got = where.get(key)
        if obj is None or getattr(got, "dxf", None) is None or got.dxf.handle != obj.dxf.handle:
            problems.append("%s %s names %r, not %r" % (where.dxf.handle, key, got, obj))
        elif obj.dxf.owner != owner.dxf.handle:
            problems.append("%s (%s) is owned by %s, not %s" % (key, obj.dxf.handle, obj.dxf.owner,
                                                                owner.dxf.handle))
    for where, keys in ((links, ["Mine", "Note", "Store", "Walls layer"]), (store, ["Note", "Note again"])):
        if sorted(where.keys()) != keys:
            problems.append("%s holds %s, not %s" % (where.dxf.handle, sorted(where.keys()), keys))
    return problems


def sample(path):
    doc = ezdxf.readfile(path)  # strict: raises on what it cannot read
    problems = ["audit: " + err.message for err in doc.audit().errors]
    msp = doc.modelspace()
    layers = {l.dxf.name.upper() for l in doc.layers}
    linetypes = {l.dxf.name.upper() for l in doc.linetypes}
    kinds = [e.dxftype() for e in msp]
    if not any(kind.startswith("VREX_") for kind in kinds):
        problems.append("model space holds none of the system's objects: %s" % kinds)
    for e in msp:
        if e.dxf.owner != msp.block_record_handle:
            problems.append("%s %s is owned by %s" % (e.dxftype(), e.dxf.handle, e.dxf.owner))
        if hasattr(e, "xtags"):
            # An object of a class ezdxf does not know: its entity section as the file has it.
            common = dict((tag.code, tag.value) for tag in e.xtags.subclasses[1])
            layer, color = common.get(8), common.get(62, 256)
        else:
            layer, color = e.dxf.layer, e.dxf.color
        if layer is None or layer.upper() not in layers:
            problems.append("%s %s is on layer %r, which the drawing lacks" % (e.dxftype(), e.dxf.handle, layer))
        if not 0 <= color <= 256:
            problems.append("%s %s has colour %r" % (e.dxftype(), e.dxf.handle, color))
    for l in doc.layers:
        if l.dxf.linetype.upper() not in linetypes:
            problems.append("layer %s names linetype %s, which the drawing lacks" % (l.dxf.name, l.dxf.linetype))
    if "0" not in layers or "CONTINUOUS" not in linetypes:
        problems.append("layers %s, linetypes %s" % (sorted(layers), sorted(linetypes)))
    print("%d entities in model space: %s" % (len(kinds), ", ".join(kinds)))
    return problems


def linetypes(path):
    """Each linetype as ezdxf reads it, one line each: its name as spelled, handle, flags,
    description and pattern groups; the three every drawing holds must be there."""
    doc = ezdxf.readfile(path)
    names = set()
    for lt in sorted(doc.linetypes, key=lambda lt: lt.dxf.name.upper()):
        tags = [(t.code, t.value) for t in lt.pattern_tags.tags if t.code not in (5, 330)] if lt.pattern_tags else []
        print("%s|%s|%s|%s|%s" % (lt.dxf.name, lt.dxf.handle, lt.dxf.flags, lt.dxf.get("description", ""),
                                  " ".join("%d=%r" % tag for tag in tags)))
        names.add(lt.dxf.name.upper())
    return ["the drawing has no linetype %s" % name for name in ("BYBLOCK", "BYLAYER", "CONTINUOUS")
            if name not in names]


def audit(original, saved):
    """What ezdxf's audit of the saved drawing finds (errors and fixes) that its audit of the
    original does not: each is a problem."""

    def found(path):
        auditor = ezdxf.readfile(path).audit()
        return [(e.code, e.message) for e in auditor.errors + auditor.fixes]

    before = found(original)
    return ["%s audits with what %s does not: %s" % (saved, original, message)
            for code, message in found(saved) if (code, message) not in before]


def tables(path):
    """Each table's records as ezdxf reads them, one line each: the table's kind, the record's name
    and handle. What ezdxf warns of as it reads the file is a problem."""
    warnings = []

    class Kept(logging.Handler):
        def emit(self, record):
            warnings.append(record.getMessage())

    handler = Kept(logging.WARNING)
    logging.getLogger("ezdxf").addHandler(handler)
    try:
        doc = ezdxf.readfile(path)
    finally:
        logging.getLogger("ezdxf").removeHandler(handler)
    for kind, table in (("VPORT", doc.viewports), ("LTYPE", doc.linetypes), ("LAYER", doc.layers),
                        ("STYLE", doc.styles), ("VIEW", doc.views), ("UCS", doc.ucs), ("APPID", doc.appids),
                        ("DIMSTYLE", doc.dimstyles), ("BLOCK_RECORD", doc.block_records)):
        for record in table:
            print("%s %s %s" % (kind, record.dxf.name, record.dxf.handle))
    return ["ezdxf warns: " + w for w in warnings]


def graphics(path):
    """Each entity of model space as ezdxf reads it, one line each: its kind, handle, layer, colour,
    linetype and lineweight (those it does not give as none)."""
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        d = e.dxf
        print("%s|%s|%s|%s|%s|%s" % (e.dxftype(), d.handle, d.layer, d.get("color"), d.get("linetype"),
                                     d.get("lineweight")))
    return []


def places(path):
    doc = ezdxf.readfile(path)
    boxes = {}
    for e in doc.modelspace():
        box = boxes.setdefault(e.dxf.get("color", 256), bbox.BoundingBox())
        box.extend(bbox.extents([e], fast=False))
    for color, box in sorted(boxes.items()):
        print("%d|%.3f|%.3f|%.3f|%.3f" % (color, box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))
    return []


def fields(path):
    """Each entity of model space as ezdxf reads it, one line each: its kind, layer and lineweight,
    then a hatch's pattern name, pattern type, solid flag and pattern lines, a lightweight polyline's flags, a
    multi-line text's rotation, direction, linetype scale and columns' width; then each layer's name
    and lineweight."""
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        d = e.dxf
        out = [e.dxftype(), d.layer, d.get("lineweight", -1)]
        if e.dxftype() == "HATCH":
            out += [d.pattern_name, d.get("pattern_type"), d.solid_fill]
            if e.pattern:
                out += [[(round(line.angle, ROUND), rounded(line.base_point), rounded(line.offset),
                          [round(v, ROUND) for v in line.dash_length_items]) for line in e.pattern.lines]]
        elif e.dxftype() == "LWPOLYLINE":
            out += [d.flags]
        elif e.dxftype() == "MTEXT":
            # -0.0 as 0.0: a direction of 90 degrees has a cosine that rounds to either
            out += [round(e.get_rotation(), ROUND) + 0.0, tuple(v + 0.0 for v in rounded(e.get_text_direction())),
                    d.get("ltscale", 1.0), e.columns.width if e.columns else None]
        print("|".join(str(v) for v in out))
    for layer in doc.layers:
        print("LAYER|%s|%s" % (layer.dxf.name, layer.dxf.get("lineweight", -3)))
    return []


# What each kind of edge of an edge path is made of, as ezdxf names it.
EDGE_VALUES = {
    "LineEdge": ("start", "end"),
    "ArcEdge": ("center", "radius", "start_angle", "end_angle", "ccw"),
    "EllipseEdge": ("center", "major_axis", "ratio", "start_angle", "end_angle", "ccw"),
    "SplineEdge": ("degree", "rational", "periodic", "knot_values", "control_points", "weights", "fit_points",
                   "start_tangent", "end_tangent"),
}


def plain(v):
    """A value of an edge to compare: numbers rounded, points and lists as lists of them."""
    if isinstance(v, bool) or v is None:
        return v
    if isinstance(v, (int, float)):
        return round(v, ROUND)
    return [plain(x) for x in v]


def paths(path):
    """Each hatch's boundary paths as ezdxf reads them, one line a path: a polyline path with its
    flags and vertices (bulges too), an edge path with each edge's kind and values."""
    doc = ezdxf.readfile(path)
    for hatch in doc.modelspace().query("HATCH"):
        for p in hatch.paths:
            if hasattr(p, "vertices"):
                print("%s polyline %d closed=%s %s" % (hatch.dxf.handle, p.path_type_flags, bool(p.is_closed),
                                                       [rounded(v) for v in p.vertices]))
            else:
                edges = [(type(e).__name__, [plain(getattr(e, name)) for name in EDGE_VALUES[type(e).__name__]])
                         for e in p.edges]
                print("%s edges %d %s" % (hatch.dxf.handle, p.path_type_flags, edges))
    return []


def listing(command, path):
    """What a listing command (paths, fields) prints of the drawing."""
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        command(path)
    return out.getvalue()


def asread(*files):
    """Each save (B) of a drawing (A) as ezdxf reads the drawing: one problem a pair at most."""
    problems = []
    for a, b in zip(files[::2], files[1::2]):
        try:
            differ = same(a, b) + ["%s of %s differ" % (command.__name__, b) for command in (paths, fields)
                                   if listing(command, a) != listing(command, b)]
        except Exception as e:  # what ezdxf raises on a drawing it cannot read
            differ = ["%s: %s" % (type(e).__name__, e)]
        problems += ["%s: %s" % (b, "; ".join(differ))] if differ else []
    return problems


# Drawings in a code page: the version, the encoding ezdxf writes them in (None: its default,
# ANSI_1252), the layer, the block and the text (a text with it as xdata and a multi-line text);
# what the file holds of them, the letters the page lacks written as \U+ escapes.
CODEPAGES = {
    "cp1251-R2000": ("R2000", "cp1251", "Воздуховоды", "Решётка", "Приток 400x300"),
    "escaped-R2000": ("R2000", None, "Воздуховоды", "Решётка", "Приток 400x300"),
    "cp1252-R2004": ("R2004", "cp1252", "Ø 400 – Zuluft", "Gitter €", "Ø 250 – 12 €"),
    "cp932-R2000": ("R2000", "cp932", "ダクト", "吹出口", "給気 400x300"),
    "cp1255-R2000": ("R2000", "cp1255", "צינורות", "סבכה", "אספקת אוויר"),
    "cp1258-R2004": ("R2004", "cp1258", "Ống gió", "Miệng gió", "Cấp gió 400x300 tầng hầm"),
}
APPID = "ZOLT_TEST"


# A letter as ezdxf writes it in the page: its bytes, or its escape where the page lacks it.
def spelling(c, encoding):
    try:
        return c.encode(encoding)
    except UnicodeEncodeError:
        return b"\\U+%04x" % ord(c)


def codepages(folder):
    problems = []
    for name, (version, encoding, layer, block, text) in CODEPAGES.items():
        doc = ezdxf.new(version)
        if encoding:
            doc.encoding = encoding
        doc.layers.add(layer, color=5)
        doc.appids.new(APPID)
        grille = doc.blocks.new(block)
        grille.add_line((0, 0), (1, 1))
        msp = doc.modelspace()
        msp.add_blockref(block, (5, 5), dxfattribs={"layer": layer})
        msp.add_text(text, dxfattribs={"layer": layer, "height": 2.5}).set_xdata(APPID, [(1000, text)])
        msp.add_mtext(text, dxfattribs={"layer": layer, "char_height": 2.5, "insert": (0, 10)})
        path = "%s/%s.dxf" % (folder, name)
        doc.saveas(path)
        # The file holds the page's bytes of every name, or their escapes, and no UTF-8 of them.
        with open(path, "rb") as f:
            raw = f.read()
        for s in (layer, block, text):
            spelled = b"".join(spelling(c, encoding or "cp1252") for c in s)
            if raw.count(spelled) < 2 or s.encode("utf-8") in raw:
                problems.append("%s does not hold %r as %r" % (path, s, spelled))
    return problems


def codepage(name, path):
    _, _, layer, block, text = CODEPAGES[name]
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = ["%s audits with: %s" % (path, err.message) for err in auditor.errors + auditor.fixes]
    if layer not in [l.dxf.name for l in doc.layers]:
        problems.append("no layer %r: %s" % (layer, [l.dxf.name for l in doc.layers]))
    layouts = [b for b in doc.blocks if b.name == block]
    if len(layouts) != 1 or layouts[0].block.dxf.name != block:
        problems.append("no block %r (record and begin): %s" % (
            block, [(b.block_record.dxf.name, b.block.dxf.name) for b in doc.blocks]))
    msp = doc.modelspace()
    inserts = [(e.dxf.name, e.dxf.layer) for e in msp.query("INSERT")]
    if inserts != [(block, layer)]:
        problems.append("inserts %s, not of %r on %r" % (inserts, block, layer))
    texts = [(e.dxf.text, e.dxf.layer, e.get_xdata(APPID) if e.has_xdata(APPID) else None)
             for e in msp.query("TEXT")]
    if texts != [(text, layer, [(1000, text)])]:
        problems.append("texts %s, not %r on %r with it as xdata" % (texts, text, layer))
    mtexts = [(e.text, e.dxf.layer) for e in msp.query("MTEXT")]
    if mtexts != [(text, layer)]:
        problems.append("multi-line texts %s, not %r on %r" % (mtexts, text, layer))
    return problems


def layernames(layer, path):
    doc = ezdxf.readfile(path, errors="strict")
    auditor = doc.audit()
    problems = ["%s audits with: %s" % (path, err.message) for err in auditor.errors + auditor.fixes]
    names = [l.dxf.name for l in doc.layers]
    if layer not in names:
        problems.append("no layer %r: %s" % (layer, names))
    if doc.header.get("$CLAYER") != layer:
        problems.append("the current layer is %r, not %r" % (doc.header.get("$CLAYER"), layer))
    for e in doc.modelspace():
        if e.dxf.layer not in names:
            problems.append("%s %s is on %r, which is no layer of %s" % (e.dxftype(), e.dxf.handle,
                                                                        e.dxf.layer, names))
    return problems


def mtext(text, path):
    doc = ezdxf.readfile(path, errors="strict")
    auditor = doc.audit()
    problems = ["%s audits with: %s" % (path, err.message) for err in auditor.errors + auditor.fixes]
    texts = [e.text for e in doc.modelspace().query("MTEXT")]
    if texts != [text]:
        problems.append("multi-line texts %s, not %s" % (ascii(texts), ascii(text)))
    return problems


def main(argv):
    command, args = argv[1], argv[2:]
    try:
        if command == "make":
            problems = make(*args)
        elif command == "sample":
            problems = sample(*args)
        elif command == "saveas":
            ezdxf.readfile(args[0]).saveas(args[1])
            problems = []
        elif command == "same":
            problems = same(*args)
        elif command == "groups":
            problems = groups(*args)
        elif command == "links":
            build_links().saveas(args[0])
            problems = []
        elif command == "linked":
            problems = linked(*args)
        elif command == "audit":
            problems = audit(*args)
        elif command == "tables":
            problems = tables(*args)
        elif command == "linetypes":
            problems = linetypes(*args)
        elif command == "graphics":
            problems = graphics(*args)
        elif command == "fields":
            problems = fields(*args)
        elif command == "paths":
            problems = paths(*args)
        elif command == "asread":
            problems = asread(*args)
        elif command == "codepages":
            problems = codepages(*args)
        elif command == "codepage":
            problems = codepage(*args)
        elif command == "layernames":
            problems = layernames(*args)
        elif command == "mtext":
            problems = mtext(*args)
        elif command == "places":
            problems = places(*args)
        else:
            problems = ["unknown command " + command]
    except Exception as e:  # what ezdxf raises on a drawing it cannot read
        problems = ["%s: %s" % (type(e).__name__, e)]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
