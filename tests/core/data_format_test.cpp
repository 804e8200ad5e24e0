// The text data format: parsing, field application through the registry, references, templates,
// clones, and the errors a designer sees.
#include <gtest/gtest.h>

#include <limits>

#include "core/data_parser.h"
#include "core/dump.h"
#include "core/registry.h"
#include "core/scene_builder.h"
#include "grid/dir.h"
#include "support/test_world.h"

namespace pel {

// The order matters: the tests below write these values as the numbers 0 and 1, and an expected
// error message lists them as "Plain 0, Sour 1".
enum class Flavour { Plain, Sour };
PEL_ENUM_NAMES(Flavour, {"Plain", Flavour::Plain}, {"Sour", Flavour::Sour})

struct Entry {
    std::string name;
    // An entry that leaves volume out keeps this 1, which the scene's second entry relies on.
    float volume = 1;
};
PEL_RECORD_CODEC(Entry)

namespace {

// Holds one field for each kind of value the format can write. A field is reachable from text only
// once it is also listed in the registration below.
struct Sample : Component {
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    Vec3 offset;
    Vec2i cell;
    Color tint;
    Flavour flavour = Flavour::Plain;
    Dir facing = Dir::Up;
    std::vector<int> numbers;
    std::vector<Entry> entries;
    // This and peer are written in the same way, as @ and an object path. The field's type decides
    // whether the object itself or its Sample component is stored.
    Ref<GameObject> other;
    Ref<Sample> peer;
    std::vector<std::string> grid;
    TemplateRef spawn;
};

}  // namespace

PEL_REGISTER_RECORD(Entry) {
    type.Field("name", &Entry::name);
    type.Field("volume", &Entry::volume);
}

// The strings are the names that scene text uses. A name not listed here is refused as an unknown
// field, as the "cuont" case shows.
PEL_REGISTER_COMPONENT(Sample) {
    type.Field("flag", &Sample::flag);
    type.Field("count", &Sample::count);
    type.Field("speed", &Sample::speed);
    type.Field("text", &Sample::text);
    type.Field("offset", &Sample::offset);
    type.Field("cell", &Sample::cell);
    type.Field("tint", &Sample::tint);
    type.Field("flavour", &Sample::flavour);
    type.Field("facing", &Sample::facing);
    type.Field("numbers", &Sample::numbers);
    type.Field("entries", &Sample::entries);
    type.Field("other", &Sample::other);
    type.Field("peer", &Sample::peer);
    type.Field("grid", &Sample::grid);
    type.Field("spawn", &Sample::spawn);
}

namespace {

// Several spots are there for their edge cases: a # inside quotes and inside grid rows, a list
// broken over two lines, a two-part tuple for a Vec3, a string without quotes, and references to
// objects that are declared further down and so cannot be resolved while their line is being read.
const char* kScene = R"(# a scene with every kind of value
object Root
  tag Player
  at (1, 2, 3)
  component Sample
    flag = true
    count = 3
    speed = -1.5
    text = "hello # not a comment"
    offset = (0, 2)
    cell = (-2147483648, 2147483647)
    tint = #ff000080
    flavour = Sour
    numbers = [1, 2,
               3]
    entries = [
      { name = "jump", volume = 0.5 },
      { name = land }
    ]
    other = @Root/Child
    peer = @Second
    grid:
      |#..#|
      |####|
    spawn = template:things/box
  object Child
    inactive
object Second
  component Sample disabled
    peer = @Root
)";

class DataFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.WriteProject(R"(["main"])");
        // Needed by more than the template tests: kScene names this template in its spawn field,
        // and a template that cannot be found makes the whole load fail. Its reference @Box/Lid
        // points inside the template itself.
        world.WriteAsset("things/box.template", "object Box\n  component Sample\n    count = 9\n    other = @Box/Lid\n  object Lid\n");
    }
    test::TestWorld world;
};

TEST_F(DataFormatTest, EveryValueKindReachesItsField) {
    world.WriteAsset("main.scene", kScene);
    Scene* s = world.engine().LoadSceneNow("main");
    ASSERT_NE(s, nullptr);
    GameObject* root = s->FindRoot("Root");
    ASSERT_NE(root, nullptr);
    auto* c = root->GetComponent<Sample>();
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->count, 3);
    EXPECT_FLOAT_EQ(c->speed, -1.5f);
    EXPECT_EQ(c->text, "hello # not a comment");
    // The scene gives two numbers, and the missing z becomes 0.
    EXPECT_EQ(c->offset, Vec3(0, 2, 0));
    // Both ends of the int range must arrive exactly. A float on the way would round 2147483647 up
    // to 2147483648.
    EXPECT_EQ(c->cell, Vec2i(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(c->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(c->flavour, Flavour::Sour);
    EXPECT_EQ(c->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(c->entries.size(), 2u);
    EXPECT_EQ(c->entries[1].name, "land");
    EXPECT_FLOAT_EQ(c->entries[1].volume, 1) << "missing members keep their defaults";
    EXPECT_EQ(c->other.get(), root->FindChild("Child"));
    EXPECT_FALSE(c->other->activeSelf());
    // The text names only the object Second. The component is found through the field's type, even
    // though it is disabled.
    EXPECT_EQ(c->peer.get(), s->FindRoot("Second")->GetComponent<Sample>());
    EXPECT_FALSE(c->peer->enabled());
    EXPECT_EQ(c->grid, (std::vector<std::string>{"#..#", "####"}));
    EXPECT_EQ(c->spawn.path, "things/box");
    EXPECT_EQ(root->position(), Vec3(1, 2, 3));

    Json d = DumpObject(*root);
    // The dump writes an enumeration by its name, not its number, and the reference as plain
    // "Child" where the scene said Root/Child.
    EXPECT_EQ(d["components"][0]["fields"]["flavour"], "Sour");
    EXPECT_EQ(d["components"][0]["fields"]["other"], "Child");
}

struct ErrorCase {
    // An owned string, because the deeply nested case is put together at run time.
    std::string text;
    // Matched as a part of the log, so a case may give just the beginning of a long message.
    const char* message;  // expected in the log, with file and line
};

// A value nested far too deep, as a runaway generator or a corrupted file could write it.
std::string DeeplyNestedList() {
    // Far beyond the 64 levels allowed. A parser that went down one call per bracket without a
    // limit could run out of stack here, so it has to stop by depth and report an ordinary error.
    const size_t depth = 100000;
    // The brackets are balanced and sit on the third line, so depth is the one thing wrong with
    // the text.
    return "object A\n  component Sample\n    numbers = " + std::string(depth, '[') + std::string(depth, ']') + "\n";
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one DataFormatTest already has.
class DataErrors : public DataFormatTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DataErrors, NameFileAndLineAndLoadNothing) {
    world.WriteAsset("main.scene", GetParam().text);
    // A single bad line fails the whole load, even when the lines before it were good.
    EXPECT_EQ(world.engine().LoadSceneNow("main"), nullptr);
    EXPECT_TRUE(world.LogContains(GetParam().message)) << "log lacks: " << GetParam().message;
    // The scene can still be looked up by path after the failure, but it must be empty: objects
    // from the good lines, such as A in most cases, may not stay behind half built.
    EXPECT_TRUE(world.engine().GetSceneByPath("main")->objects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataErrors,
    ::testing::Values(
        ErrorCase{"object A\n  component Nope\n", "main.scene:2: unknown component type 'Nope'"},
        ErrorCase{"object A\n  component Sample\n    cuont = 1\n", "main.scene:3: unknown field 'cuont' on Sample"},
        ErrorCase{"object A\n  component Sample\n    count = 1.5\n", "main.scene:3: expected a whole number"},
        ErrorCase{"object A\n  component Sample\n    flavour = Sweet\n", "main.scene:3: unknown value 'Sweet'"},
        ErrorCase{"object A\n  component Sample\n    other = @Nobody\n", "main.scene:3: no object 'Nobody'"},
        ErrorCase{"object A\n  component Sample\n    numbers = [1, 2\n", "main.scene:3: a bracket opened here is never closed"},
        ErrorCase{"object A\n  component Sample\n    text = \"open\n", "main.scene:3: unterminated string"},
        ErrorCase{"instance things/missing\n", "main.scene:1: no template 'things/missing'"},
        ErrorCase{"object A\n  wobble\n", "main.scene:2: unknown keyword 'wobble'"},
        ErrorCase{"object A\n  component Sample\n    spawn = template:nowhere\n", "main.scene:3: no template 'nowhere'"},
        ErrorCase{"object A\n  component Sample\n    tint = #ggg\n", "main.scene:3: bad colour"},
        ErrorCase{"object A\n  component Sample\n    cell = (99999999999, 0)\n", "main.scene:3: expected a whole number"},
        ErrorCase{"object A\n  component Sample\n    cell = (1.5, 0)\n", "main.scene:3: expected a whole number"},
        ErrorCase{"object A\n  component Sample\n    speed = 1e300\n", "main.scene:3: number too large"},
        ErrorCase{"object A\n  component Sample\n    offset = (0, -1e39)\n", "main.scene:3: number too large"},
        ErrorCase{"object A\n  component Sample\n    flavour = 1e300\n", "main.scene:3: expected a whole number"},
        ErrorCase{"object A\n  component Sample\n    flavour = 2\n",
                  "main.scene:3: 2 is not one of the values (expected one of: Plain 0, Sour 1)"},
        ErrorCase{"object A\n  component Sample\n    flavour = -1\n", "main.scene:3: -1 is not one of the values"},
        ErrorCase{"object A\n  component Sample\n    facing = 4\n",
                  "main.scene:3: 4 is not one of the values (expected one of: Up 0, Right 1, Down 2, Left 3)"},
        ErrorCase{"object A\n  at (3e9, -2)\n",
                  "main.scene:2: 'at' 3000000000 lies beyond 1000000 either way, the farthest a position can be"},
        ErrorCase{"object A\n  at (0, -1000000.5)\n", "main.scene:2: 'at' -1000000.5 lies beyond 1000000"},
        ErrorCase{"object A\n  at (0, 0, 3.4e39)\n", "main.scene:2: 'at' 3.4e+39 lies beyond 1000000"},
        // Whole numbers counted in cells of the grid are held to the bound of positions too.
        ErrorCase{"object A\n  component Map\n    waterY = 2000000\n",
                  "main.scene:3: waterY 2000000 lies beyond 1000000 either way, the farthest a cell can be"},
        ErrorCase{"object A\n  component Map\n    waterW = -1000002\n", "main.scene:3: waterW -1000002 lies beyond 1000000"},
        ErrorCase{"object A\n  component TileLayer\n    origin = (0, 2000000000)\n",
                  "main.scene:3: origin 2000000000 lies beyond 1000000"},
        ErrorCase{"object A\n  component BeamCollisionManager\n    maxDistance = 2147483646\n",
                  "main.scene:3: maxDistance 2147483646 lies beyond 1000000"},
        ErrorCase{"object A\n  component ShadowCasters\n    limitHeight = 2147483647\n",
                  "main.scene:3: limitHeight 2147483647 lies beyond 1000000"},
        ErrorCase{"object A\n  component OcclusionMeshGenerator\n    limitHeightMin = -2147483648\n",
                  "main.scene:3: limitHeightMin -2147483648 lies beyond 1000000"},
        ErrorCase{"object A\n  scale (1, 3.4e39)\n", "main.scene:2: 'scale' 3.4e+39: number too large"},
        ErrorCase{"object A\n  rotation -1e40\n", "main.scene:2: 'rotation' -1e+40: number too large"},
        ErrorCase{DeeplyNestedList(), "main.scene:3: lists, records and tuples nest more than 64 deep"}));

TEST_F(DataFormatTest, AnEnumerationMayBeGivenByTheNumberOfOneOfItsValues) {
    // Values count from 0 in the order Up, Right, Down, Left, so 2 is Down, and 1 is Sour. The
    // error cases above cover the numbers just outside, 4 for facing and 2 and -1 for flavour.
    world.WriteAsset("main.scene", "object A\n  component Sample\n    facing = 2\n    flavour = 1\n");
    ASSERT_NE(world.engine().LoadSceneNow("main"), nullptr);
    auto* c = world.engine().FindByName("A")->GetComponent<Sample>();
    EXPECT_EQ(c->facing, Dir::Down);
    EXPECT_EQ(c->flavour, Flavour::Sour);
}

TEST_F(DataFormatTest, TemplateInstanceWithOverridesAndOwnReferences) {
    // The lines under the instance address what the template already has: "component Sample"
    // changes the existing component and "child Lid" the existing child. The root is renamed to
    // Crate, yet the template's own @Box/Lid must still find its target.
    world.WriteAsset("main.scene",
                     "instance things/box as Crate\n  at (4, 0)\n  component Sample\n    flag = true\n  child Lid\n    tag Exit\n");
    Scene* s = world.engine().LoadSceneNow("main");
    ASSERT_NE(s, nullptr);
    GameObject* crate = s->FindRoot("Crate");
    ASSERT_NE(crate, nullptr);
    auto* c = crate->GetComponent<Sample>();
    // The count of 9 shows that the override went into the template's component rather than into a
    // fresh one, where it would be 0.
    EXPECT_EQ(c->count, 9) << "template value kept";
    EXPECT_TRUE(c->flag) << "instance override applied";
    EXPECT_EQ(c->other.get(), crate->FindChild("Lid")) << "template references resolve inside the template";
    EXPECT_EQ(crate->FindChild("Lid")->tag(), "Exit");
}

TEST_F(DataFormatTest, CloneCopiesCurrentFieldsAndRemapsInnerReferences) {
    world.engine().CreateEmptyScene("s");
    GameObject* box = SceneBuilder::Instantiate("things/box", {0, 0, 0});
    ASSERT_NE(box, nullptr);
    // Changed after the template was built, so a clone made from the template again would show 9
    // instead of 42.
    box->GetComponent<Sample>()->count = 42;
    GameObject* outside = world.engine().CreateObject("outside");
    // Gives the original one reference that leaves its own tree, beside the inner one to Lid.
    // Cloning has to treat the two differently.
    box->GetComponent<Sample>()->peer = outside->AddComponent<Sample>();
    GameObject* copy = Instantiate(box, {6, 0, 0});
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<Sample>();
    EXPECT_EQ(c->count, 42);
    EXPECT_EQ(c->other.get(), copy->FindChild("Lid")) << "inner reference points into the copy";
    EXPECT_EQ(c->peer.get(), outside->GetComponent<Sample>()) << "outer reference kept";
    EXPECT_EQ(copy->position(), Vec3(6, 0, 0));
}

TEST(DataValueParse, SingleValues) {
    // The same value is passed to each call, so every successful parse has to replace what the one
    // before left in it.
    DataValue v;
    std::string err;
    ASSERT_TRUE(ParseDataValue("(1, -2.5)", v, err));
    EXPECT_EQ(v.kind, DataValue::Kind::Tuple);
    EXPECT_EQ(v.items[1].number, -2.5);
    ASSERT_TRUE(ParseDataValue("levels/01-walk", v, err));
    EXPECT_EQ(v.kind, DataValue::Kind::Word) << "paths that contain digits stay words";
    // Input that ends inside a tuple is refused, not accepted with the items read so far.
    EXPECT_FALSE(ParseDataValue("(1, 2", v, err));
}

}  // namespace
}  // namespace pel
