/*
 * Tests the life of objects and components in the runtime: hook order, activation, destruction,
 * searches, scene changes and the phases of a tick. A Recorder component writes each hook it
 * receives into one global list, so a test can compare the whole sequence and not just the
 * outcome. Objects come from CreateObject or from a template through Instantiate, and Tick then
 * drives them forward. Handles are used wherever an object may be gone, since a plain reference
 * would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Handle;

// Shared by all recorders, so that hooks of different objects appear in one order. It outlives the
// single test, which is why SetUp clears it.
std::vector<std::string> g_log;

class Recorder : public engine::Component {
public:
    // Read anew at each hook, so an entry shows the tag that was set at that moment.
    std::string m_tag = "r";
    void Awake() override { g_log.push_back(m_tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(m_tag + ".OnEnable"); }
    void Start() override { g_log.push_back(m_tag + ".Start"); }
    void Update() override { g_log.push_back(m_tag + ".Update"); }
    void OnDisable() override { g_log.push_back(m_tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(m_tag + ".OnDestroy"); }
};

// Three levels of inheritance for the searches by type, which must find a component through any of
// its bases.
class Base : public engine::Component {};
class Derived : public Base {};
class Grandchild : public Derived {};

class RuntimeTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
    engine::Template RecorderTemplate(std::string tag_) {
        // The tag is captured by value, because the builder runs after this function has returned.
        return {"rec", [tag_](GameObject& o_) { o_.AddComponent<Recorder>()->m_tag = tag_; }};
    }
};

TEST_F(RuntimeTest, InstantiateWakesBeforeReturningAndStartsOnceBeforeFirstUpdate) {
    GameObject& o =
        Rt().Instantiate(RecorderTemplate("a"), {1, 2, 0}, engine::Quaternion::FromDegrees(90));
    // Both hooks ran inside Instantiate. Start is still missing, as it waits for the first tick.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 1.0f);
    // A turn by 90 degrees about z is stored as the sine of half the angle, about 0.7071.
    EXPECT_NEAR(o.GetTransform().Rotation().z, std::sin(45.0f * engine::kDegToRad), 1e-6);
    Tick(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.Update"}));
}

// If Awake ran as soon as the component was added, the entry would carry the default tag and read
// "r.Awake".
TEST_F(RuntimeTest, TemplateFieldsAreSetBeforeAwakeRuns) {
    Rt().Instantiate({"t", [](GameObject& o_) {
                          auto* r = o_.AddComponent<Recorder>();
                          r->m_tag = "configured";
                      }});
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "configured.Awake");
}

TEST_F(RuntimeTest, InactiveObjectsGetNoHooksUntilActivated) {
    GameObject& parent = Rt().CreateObject("parent");
    // Switched off before the child is attached, so the recorder is added under an inactive parent
    // and must not wake.
    parent.SetActive(false);
    GameObject& child = Rt().CreateObject("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    child.AddComponent<Recorder>()->m_tag = "c";
    Tick(3);
    EXPECT_TRUE(g_log.empty());
    // The child's own flag stays on; it is the parent that makes it inactive in the hierarchy.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Rt().FindObjectOfType<Recorder>(), nullptr);

    parent.SetActive(true);
    // The hooks held back so far run within SetActive, without a tick in between.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Tick();
    parent.SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update",
                                               "c.OnDisable"}));
}

// Destroy only marks the object. It goes at the end of the tick, taking its children and
// components with it.
TEST_F(RuntimeTest, DeferredDestructionEndsTheTickAndHandlesReadAbsent) {
    GameObject& o = Rt().Instantiate(RecorderTemplate("d"));
    GameObject& child = Rt().CreateObject("child");
    child.GetTransform().SetParent(&o.GetTransform());
    Handle<GameObject> handle = &o;
    Handle<GameObject> childHandle = &child;
    Handle<Recorder> rec = o.GetComponent<Recorder>();
    Rt().Destroy(o);
    // Still readable after Destroy, so code later in the same tick may go on using the object.
    EXPECT_TRUE(handle);
    Tick();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(rec);
    EXPECT_EQ(g_log.back(), "d.OnDestroy");
    // The last two entries show the order: a component is disabled before it is destroyed.
    EXPECT_EQ(g_log[g_log.size() - 2], "d.OnDisable");

    // The slot is reused, but the old handle must not see the newcomer.
    GameObject& newcomer = Rt().CreateObject("newcomer");
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Handle<GameObject>(&newcomer));
}

TEST_F(RuntimeTest, ImmediateAndDelayedDestruction) {
    GameObject& now = Rt().Instantiate(RecorderTemplate("now"));
    Handle<GameObject> nowHandle = &now;
    Rt().DestroyImmediate(now);
    EXPECT_FALSE(nowHandle);
    EXPECT_EQ(Rt().FindObjectOfType<Recorder>(), nullptr);

    GameObject& later = Rt().Instantiate(RecorderTemplate("later"));
    Handle<GameObject> laterHandle = &later;
    // Half a second is 30 ticks: after 29 the object is still there, and the 30th removes it.
    Rt().Destroy(later, 0.5f);
    Tick(29);
    EXPECT_TRUE(laterHandle);
    Tick();
    EXPECT_FALSE(laterHandle);
}

TEST_F(RuntimeTest, ObjectDestroyedDuringUpdateIsSkippedSafely) {
    class Killer : public engine::Component {
    public:
        // A handle and not a pointer, so that Get() returns null once the victim is gone.
        Handle<GameObject> m_victim;
        void Update() override {
            if (GameObject* v = m_victim.Get()) {
                engine::Runtime::Instance->DestroyImmediate(*v);
                // Destroys the component whose Update is running, so no member may be touched
                // after this line.
                engine::Runtime::Instance->DestroyImmediate(GetGameObject());
            }
        }
    };
    // The killer is created before its victim, so it is updated first and the victim's turn would
    // come later in the same pass.
    auto* killer = Rt().CreateObject("killer").AddComponent<Killer>();
    killer->m_victim = &Rt().Instantiate(RecorderTemplate("v"));
    Tick();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "v.Update"), 0);
    // Both objects are gone, so removal during the update pass left nothing behind.
    EXPECT_EQ(Rt().ObjectCount(), 0u);
}

TEST_F(RuntimeTest, FindsByTypeInCreationOrderAndByBase) {
    GameObject& first = Rt().CreateObject("first");
    auto* d = first.AddComponent<Derived>();
    GameObject& second = Rt().CreateObject("second");
    auto* b = second.AddComponent<Base>();
    // A search for Base accepts the Derived made first, so creation order decides and not the
    // closest type.
    EXPECT_EQ(Rt().FindObjectOfType<Base>(), d);
    EXPECT_EQ(Rt().FindObjectsOfType<Base>(), (std::vector<Base*>{d, b}));
    EXPECT_EQ(Rt().FindObjectsOfType<Derived>(), (std::vector<Derived*>{d}));
    // Added after the searches above built their lists, two classes below Base.
    auto* g = Rt().CreateObject("third").AddComponent<Grandchild>();
    EXPECT_EQ(Rt().FindObjectsOfType<Base>(), (std::vector<Base*>{d, b, g}));
    EXPECT_EQ(Rt().FindObjectsOfType<Derived>(), (std::vector<Derived*>{d, g}));
    Rt().DestroyImmediate(g->GetGameObject());
    // Searches skip inactive objects. With d switched off and g destroyed, b is the one Base left,
    // and no Derived remains.
    first.SetActive(false);
    EXPECT_EQ(Rt().FindObjectOfType<Base>(), b);
    EXPECT_EQ(Rt().FindObjectOfType<Derived>(), nullptr);
    Rt().Destroy(second);
    Tick();
    EXPECT_EQ(Rt().FindObjectOfType<Base>(), nullptr);
}

TEST_F(RuntimeTest, GetComponentInChildrenSearchesDepthFirst) {
    GameObject& root = Rt().CreateObject("root");
    GameObject& a = Rt().CreateObject("a");
    GameObject& b = Rt().CreateObject("b");
    a.GetTransform().SetParent(&root.GetTransform());
    b.GetTransform().SetParent(&a.GetTransform());
    auto* deep = b.AddComponent<Base>();
    EXPECT_EQ(root.GetComponentInChildren<Base>(), deep);
    // The search upwards starts at the object itself, where the component sits.
    EXPECT_EQ(b.GetComponentInParent<Base>(), deep);
    a.SetActive(false);
    // Switching off a hides b below it, although b's own flag is still on.
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    // The argument true lets the search enter inactive objects.
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), deep);
    // Find looks up a child by name and returns it even while it is inactive, as a is here.
    EXPECT_EQ(root.GetTransform().Find("a"), &a.GetTransform());
}

TEST_F(RuntimeTest, SceneLoadsAtTheEndOfTheTickAndKeepsPersistentObjects) {
    // Scenes are numbered in the order of registration, so "one" gets 0 and "two" gets 1. The
    // function given here builds the scene's objects when it is loaded.
    Rt().RegisterScene("one", [this] { Rt().Instantiate(RecorderTemplate("one")); });
    Rt().RegisterScene("two", [this] { Rt().Instantiate(RecorderTemplate("two")); });
    Rt().LoadSceneNow(0);
    GameObject& keeper = Rt().CreateObject("keeper");
    // Exempts the keeper from the clearing that comes with a scene change; its handle is checked
    // at the end.
    Rt().DontDestroyOnLoad(keeper);
    Handle<GameObject> keeperHandle = &keeper;
    EXPECT_EQ(Rt().SceneCount(), 2);
    EXPECT_EQ(Rt().ActiveSceneIndex(), 0);

    engine::SetLogCapture(true);
    // An unknown name is refused and logged, and the running scene stays.
    EXPECT_FALSE(Rt().LoadScene("three"));
    EXPECT_NE(engine::CapturedLog().find("three"), std::string::npos);
    EXPECT_TRUE(Rt().LoadScene("two"));
    EXPECT_EQ(Rt().ActiveSceneIndex(), 0);  // not before the tick ends
    // Drops the Awake and OnEnable of scene "one", so that the list below covers the tick of the
    // change alone.
    g_log.clear();
    Tick();
    EXPECT_EQ(Rt().ActiveSceneName(), "two");
    // The old scene still gets its full tick. Its objects are then destroyed before those of the
    // new scene wake, and "two" has no Start yet because that belongs to the next tick.
    EXPECT_EQ(g_log, (std::vector<std::string>{"one.Start", "one.Update", "one.OnDisable",
                                               "one.OnDestroy", "two.Awake", "two.OnEnable"}));
    EXPECT_TRUE(keeperHandle);
    EXPECT_EQ(Rt().SceneIndex("one"), 0);
    EXPECT_EQ(Rt().SceneName(1), "two");
}

TEST_F(RuntimeTest, TickRunsItsPhasesInOrder) {
    class Phases : public engine::Component {
    public:
        void Start() override {
            g_log.push_back("Start");
            // Runs the routine up to its first wait at once, so "Routine" appears in the second
            // tick.
            StartRoutine(Loop());
        }
        void Update() override { g_log.push_back("Update"); }
        void OnCollisionEnter2D(const engine::Collision2D& /*collision_*/) override {
            g_log.push_back("Contact");
        }
        void OnDestroy() override { g_log.push_back("OnDestroy"); }
        engine::Routine Loop() {
            co_await engine::WaitTicks{1};
            g_log.push_back("Routine");
            // Deferred, so OnDestroy follows the routine at the end of the same tick and still
            // comes before the after-tick hook.
            engine::Runtime::Instance->Destroy(GetGameObject());
        }
    };
    Rt().AddBeforeTickHook([] { g_log.push_back("Before"); });
    Rt().AddAfterTickHook([] { g_log.push_back("After"); });
    // A body resting on a box: the first step touches, and the contact is told after the step,
    // before Update.
    GameObject& phases = Rt().CreateObject("p");
    // Without gravity, the contact comes from the overlap alone and not from falling.
    phases.AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    phases.AddComponent<engine::BoxCollider2D>()->SetSize({1.0f, 1.0f});
    phases.AddComponent<Phases>();
    GameObject& floor = Rt().CreateObject("floor");
    // Both boxes are 1 high, so their centres would have to be 1.0 apart to clear each other. At
    // 0.9 they overlap by 0.1 and touch in the first step.
    floor.GetTransform().SetPosition({0.0f, -0.9f, 0.0f});
    floor.AddComponent<engine::BoxCollider2D>()->SetSize({4.0f, 1.0f});
    Tick(2);
    // The first tick ends at the first "After". The contact is told once, on entering, so the
    // second tick has none.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"Before", "Start", "Contact", "Update", "After", "Before",
                                        "Update", "Routine", "OnDestroy", "After"}));
}

}  // namespace
