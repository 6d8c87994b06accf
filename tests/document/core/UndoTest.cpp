// Undo records of shape setters and child operations, and carrying them out both ways.
#include "TestShapes.h"

#include "document/core/Document.h"

#include <gtest/gtest.h>

namespace tessaly::document {
namespace {

using test::MakeAt;
using test::TestRectShape;

// Every test starts from a document with one shape at left 10, top 20, width 30 and height 40 and
// an empty undo list, so counts in the tests see only their own changes.
class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value AddShape returns is used as the index into Shapes, which gives a pointer to
        // the shape the document now holds.
        shape = doc.Shapes(doc.AddShape(MakeAt(10, 20, 30, 40)));
        // AddShape leaves a ckChildInserted record of its own (see InsertedChildIsRemovedByUndo),
        // so the list is cleared to start every test at zero.
        doc.ClearUndo();
    }
    TdtpDocument doc;
    // Points into the document's shape and is not owned by the fixture.
    TdtpShape* shape = nullptr;
};

// Each setter adds one record naming the shape by its id, with the value before the call kept as
// text; a setter adds records only for the values it really changes.
TEST_F(UndoTest, SettersRecordOldValuesByShapeId)
{
    shape->SetBounds(15, 20, 30, 40);
    shape->SetMasterAlpha(128);
    shape->SetDocAngle(45);
    // Three setters give three records, since SetBounds(15, 20, 30, 40) changes only the left edge
    // (10 to 15) and so records DocLeft alone.
    ASSERT_EQ(doc.UndoCount(), 3);
    // The old values are 10 from SetUp and 255 and 0, the alpha and angle the shape holds before
    // any setter.
    const struct { const char* name; const char* old; } expected[] = {
        {"DocLeft", "10"}, {"MasterAlpha", "255"}, {"DocAngle", "0"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.UndoItem(i).Kind, ckProperty);
        EXPECT_EQ(doc.UndoItem(i).ShapeId, shape->ShapeId());
        EXPECT_EQ(doc.UndoItem(i).Name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(doc.UndoItem(i).OldValue, QString::fromLatin1(expected[i].old));
    }
}

// A record is dropped only when it repeats the one just before it; the same old value seen again
// after another record is kept.
TEST_F(UndoTest, SameOldValueTwiceGivesOneRecord)
{
    shape->SetMasterAlpha(100);
    shape->SetMasterAlpha(200);  // old value 100: a new record
    EXPECT_EQ(doc.UndoCount(), 2);
    // ApplyProperty records too: the old value 200 makes the third record.
    shape->ApplyProperty("MasterAlpha", "100");
    shape->SetMasterAlpha(200);  // the last record (old 200 -> different) stays separate
    EXPECT_EQ(doc.UndoCount(), 4);

    // A second document calls RecordChange directly with the same kind, name and value twice in a
    // row, which leaves one record.
    TdtpDocument other;
    TdtpShape* s = other.Shapes(other.AddShape(MakeAt(0, 0, 1, 1)));
    other.ClearUndo();
    s->RecordChange(ckProperty, "DocLeft", "7");
    s->RecordChange(ckProperty, "DocLeft", "7");
    EXPECT_EQ(other.UndoCount(), 1);
}

TEST_F(UndoTest, UndoAndRedoOfAGeometryChange)
{
    // SetGeometry changes left, top, width, height and angle together, and one Undo must restore
    // all five.
    shape->SetGeometry(50, 60, 70, 80, 30);
    EXPECT_TRUE(doc.Undo());
    EXPECT_FLOAT_EQ(shape->DocLeft(), 10);
    EXPECT_FLOAT_EQ(shape->DocTop(), 20);
    EXPECT_FLOAT_EQ(shape->DocWidth(), 30);
    EXPECT_FLOAT_EQ(shape->DocHeight(), 40);
    EXPECT_FLOAT_EQ(shape->DocAngle(), 0);
    // All of SetGeometry's changes form one step: a single Undo empties the list.
    EXPECT_EQ(doc.UndoCount(), 0);
    EXPECT_GT(doc.RedoCount(), 0);
    EXPECT_TRUE(doc.Redo());
    EXPECT_FLOAT_EQ(shape->DocLeft(), 50);
    EXPECT_FLOAT_EQ(shape->DocHeight(), 80);
    EXPECT_FLOAT_EQ(shape->DocAngle(), 30);
    // Redo uses up the redo list, so nothing is left to redo.
    EXPECT_EQ(doc.RedoCount(), 0);
}

// Undoing a delete brings back the same id, class, alpha, child and size.
TEST_F(UndoTest, DeletedChildComesBackWithItsContentAndId)
{
    TdtpPage* page = doc.CurrentPage();
    auto child = MakeAt(1, 2, 3, 4);
    child->SetName("inner");
    shape->AddChild(std::move(child));
    // An alpha of 77, not the 255 the shape starts with, makes its survival through delete and
    // undo visible.
    static_cast<TestRectShape*>(shape)->SetMasterAlpha(77);
    const int id = shape->ShapeId();
    // Clearing here leaves the delete's record alone on the list.
    doc.ClearUndo();

    // Index 0 is the only shape on the page; the delete gives one ckChildRemoved record whose
    // OldValue is the shape's class name.
    doc.DeleteShape(0);
    ASSERT_EQ(doc.UndoCount(), 1);
    EXPECT_EQ(doc.UndoItem(0).Kind, ckChildRemoved);
    EXPECT_EQ(doc.UndoItem(0).OldValue, "TestRectShape");
    EXPECT_EQ(page->ChildCount(), 0);

    EXPECT_TRUE(doc.Undo());
    ASSERT_EQ(page->ChildCount(), 1);
    // The shape returns at index 0 of the page, where it was before.
    TdtpShape* back = page->GetChild(0);
    EXPECT_EQ(back->ShapeId(), id);
    EXPECT_EQ(back->ClassName(), "TestRectShape");
    EXPECT_EQ(back->MasterAlpha(), 77);
    ASSERT_EQ(back->ChildCount(), 1);
    EXPECT_EQ(back->GetChild(0)->Name(), "inner");
    EXPECT_FLOAT_EQ(back->DocWidth(), 30);

    EXPECT_TRUE(doc.Redo());  // the insertion record deletes it again
    EXPECT_EQ(page->ChildCount(), 0);
}

// AddShape records a ckChildInserted; undoing it removes the new shape and leaves only the one
// from SetUp.
TEST_F(UndoTest, InsertedChildIsRemovedByUndo)
{
    doc.AddShape(MakeAt(0, 0, 5, 5));
    ASSERT_EQ(doc.UndoCount(), 1);
    EXPECT_EQ(doc.UndoItem(0).Kind, ckChildInserted);
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.ShapeCount(), 1);
}

// Between BeginUndo and EndUndo the first record is left unflagged and later ones are marked
// Grouped, and one Undo reverts both changes.
TEST_F(UndoTest, UndoGroupIsCarriedOutAsOne)
{
    doc.BeginUndo();
    shape->SetMasterAlpha(10);
    shape->SetDocAngle(10);
    doc.EndUndo();
    ASSERT_EQ(doc.UndoCount(), 2);
    EXPECT_FALSE(doc.UndoItem(0).Grouped);
    EXPECT_TRUE(doc.UndoItem(1).Grouped);
    doc.Undo();
    EXPECT_EQ(shape->MasterAlpha(), 255);
    EXPECT_FLOAT_EQ(shape->DocAngle(), 0);
    // No group is open any more, so EndUndo throws DocumentError.
    EXPECT_THROW(doc.EndUndo(), DocumentError);
}

TEST_F(UndoTest, AGroupWhoseFirstRecordIsARepeatStaysItsOwnStep)
{
    shape->SetMasterAlpha(100);  // one step: old value 255
    // The next step first records the same old value again (dropped as a repeat), then a move.
    doc.BeginUndo();
    shape->RecordChange(ckProperty, "MasterAlpha", "255");
    shape->SetBounds(15, 20, 30, 40);
    doc.EndUndo();
    // The first Undo reverts only the move: the group does not join the earlier alpha step, though
    // its first record was dropped.
    ASSERT_TRUE(doc.Undo());
    EXPECT_FLOAT_EQ(shape->DocLeft(), 10);
    EXPECT_EQ(shape->MasterAlpha(), 100) << "one undo reverts one action";
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(shape->MasterAlpha(), 255);
}

// While undo is suspended no setter records, and a command naming shape id 0 is refused by
// ExecuteCommand returning false.
TEST_F(UndoTest, NothingIsRecordedWhileSuspendedOrWithoutId)
{
    doc.SuspendUndo();
    EXPECT_FALSE(doc.UndoEnabled());
    shape->SetMasterAlpha(1);
    doc.ResumeUndo();
    EXPECT_EQ(doc.UndoCount(), 0);
    TdtpCommand orphan;
    orphan.ShapeId = 0;
    EXPECT_FALSE(doc.ExecuteCommand(orphan));
}

}  // namespace
}  // namespace tessaly::document
