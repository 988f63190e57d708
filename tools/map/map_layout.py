"""The level map's layout, shared by the art and template writer (make_map.py) and the walk-clip
writer (make_walks.py): node places of the start piece and of the repeating piece, in map units
(1080 wide, y up from the piece's bottom), and the themes of the pieces."""

START_HEIGHT = 965
PART_HEIGHT = 3177
OFFSET = 300
FIRST_PART_BOTTOM = START_HEIGHT + OFFSET
WIDTH = 1080
NODE_SIZE = 150

# The repeating piece's node heights are the scroll table's; x winds the path left and right.
PART_NODES = [
    (240, 178), (500, 178), (780, 316), (860, 581), (600, 605), (420, 839), (180, 960),
    (300, 1237), (560, 1261), (800, 1527), (860, 1868), (620, 1929), (360, 1929), (200, 2106),
    (400, 2322), (660, 2361), (880, 2542), (700, 2701), (480, 2959), (230, 2947), (400, 3138),
]
START_NODES = [(540, 170), (780, 330), (560, 500), (300, 650), (480, 840)]

# One theme a piece, in map order; neighbours blend at their border.
THEMES = ["meadow", "beach", "forest", "candy", "snow", "desert", "volcano"]
GARNITURES_PER_PART = 15
PART_COUNT = 14  # (320 levels - 6) div 21


def theme_of(part):
    return THEMES[part % len(THEMES)]


def start_node_content(i):
    x, y = START_NODES[i]
    return x, y + OFFSET


def part_node_content(part, i):
    x, y = PART_NODES[i]
    return x, y + FIRST_PART_BOTTOM + PART_HEIGHT * part
