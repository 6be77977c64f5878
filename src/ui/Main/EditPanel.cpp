/*
 * Builds the form for one record and turns key presses and clicks into signals; it writes nothing
 * to the collection itself. Enter or a field's save icon emits saveRequested with that field, and
 * a click on the picture or on "..." emits thumbnailEditorRequested. Values come in through
 * ShowField, which keeps a field's enabled state, text and colours in step. The tool bars hold the
 * shared actions of CommandActions, so a state set on such an action shows here too.
 */
#include "ui/Main/EditPanel.h"

#include "ui/Main/CommandActions.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {

// The fixed outer side of the picture in pixels, border included; SetPicture fits the image into
// what the border leaves.
constexpr int kPictureSide = 100;

QLabel* makeLabel(const char* name, const char* caption, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

EditPanel::EditPanel(const CommandActions& commands, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnEditContent"));
    // The object names are data as well: EditCommands finds the property to save by them. The
    // fields must also exist before the rows below are built, since makePasswordRow moves edPass
    // into its own row.
    edName = makeEdit("edName");
    edLink = makeEdit("edLink");
    edComment = makeEdit("edComment");
    edTag = makeEdit("edTag");
    edLogin = makeEdit("edLogin");
    edPass = makeEdit("edPass");
    edPass->setEchoMode(QLineEdit::Password);
    edPass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // one "*" per character
    tbEditSetBrowser = new QToolBar(this);
    tbEditSetBrowser->setObjectName(QStringLiteral("tbEditSetBrowser"));
    tbEditSetBrowser->setEnabled(false);

    // The fields take the width the panel has; the picture keeps its place on the right.
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(makeLabel("lbName", "Name:", this), edName);
    form->addRow(makeLabel("lbLink", "Link:", this), edLink);
    form->addRow(makeLabel("lbComment", "Comment:", this), edComment);
    form->addRow(makeLabel("lbTag", "Tag:", this), edTag);
    form->addRow(makeLabel("lbBrowser", "Browser:", this), tbEditSetBrowser);
    form->addRow(QString(), makeWebInfoBar(commands));
    form->addRow(QString(), makeAttributeBar(commands));
    form->addRow(makeLabel("lbLogin", "Login:", this), edLogin);
    form->addRow(makeLabel("lbPass", "Password:", this), makePasswordRow());
    lbSecretsObscured =
        makeLabel("lbSecretsObscured",
                  "Logins and passwords are only obscured until the collection has a password", this);
    lbSecretsObscured->setWordWrap(true);
    lbSecretsObscured->setEnabled(false); // a remark, drawn as such
    lbSecretsObscured->hide();
    form->addRow(QString(), lbSecretsObscured);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(makePicture(), 0, Qt::AlignTop);
    // Comes last, when all the fields exist. It shuts them, so nothing can be typed before a
    // record is shown.
    ClearEditData();
}

QLineEdit* EditPanel::makeEdit(const char* name)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // Key presses in the field pass through eventFilter before the field sees them, which is where
    // Enter and the double quote are caught.
    edit->installEventFilter(this);
    QAction* save = edit->addAction(QIcon(QStringLiteral(":/icons/save.svg")), QLineEdit::TrailingPosition);
    save->setObjectName(QString::fromLatin1(name) + QStringLiteral("SubEditButton0"));
    // The icon hands over its own field, so a click saves exactly as Enter in that field does.
    connect(save, &QAction::triggered, this, [this, edit]() { Q_EMIT saveRequested(edit); });
    return edit;
}

QToolBar* EditPanel::makeWebInfoBar(const CommandActions& commands)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbEditWebInfo"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(commands[Command::GetScreenshot]);
    // Buttons appear in the order they are added, so this one stands directly after the screenshot
    // command it belongs to. It starts disabled and is enabled from outside once a bookmark is
    // shown.
    btEditScreenshot = new QToolButton(bar);
    btEditScreenshot->setObjectName(QStringLiteral("btEditScreenshot"));
    btEditScreenshot->setText(QStringLiteral("..."));
    btEditScreenshot->setEnabled(false);
    connect(btEditScreenshot, &QToolButton::clicked, this, &EditPanel::thumbnailEditorRequested);
    bar->addWidget(btEditScreenshot);
    for (const Command id : {Command::GetTitle, Command::GetDescription, Command::GetKeywords, Command::GetFavicon,
                             Command::CheckLinks, Command::GetAllInfo, Command::StopAllInfo})
        bar->addAction(commands[id]);
    return bar;
}

QToolBar* EditPanel::makeAttributeBar(const CommandActions& commands)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbEditAttributes"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* bold = commands[Command::Bold];
    // Tool buttons show the icon text, menus the caption: "B" here, "Bold" in the menu.
    bold->setIconText(QStringLiteral("B"));
    bar->addAction(commands[Command::Color]);
    bar->addAction(bold);
    bar->addAction(commands[Command::Favorite]);
    // The bar creates the button when the action is added, so it can be asked for only after
    // addAction. The font is set on the button because a font on the action would reach its menu
    // entry too.
    QFont boldFont = bar->widgetForAction(bold)->font();
    boldFont.setBold(true);
    bar->widgetForAction(bold)->setFont(boldFont);
    return bar;
}

QWidget* EditPanel::makePasswordRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The field was made as a child of the panel and moves into the row here. Its event filter and
    // its save connection are not affected by the new parent.
    edPass->setParent(row);
    // EditCommands connects this action and enables it. The tool button takes its text, tooltip
    // and enabled state from it as its default action, so the button needs no updates of its own.
    aPassToClipboardButton = new QAction(QStringLiteral("Copy"), this);
    aPassToClipboardButton->setObjectName(QStringLiteral("aPassToClipboardButton"));
    aPassToClipboardButton->setToolTip(QStringLiteral("Copy to clipboard"));
    btPassCopyToClipboard = new QToolButton(row);
    btPassCopyToClipboard->setObjectName(QStringLiteral("btPassCopyToClipboard"));
    btPassCopyToClipboard->setDefaultAction(aPassToClipboardButton);
    layout->addWidget(edPass, 1);
    layout->addWidget(btPassCopyToClipboard);
    return row;
}

QLabel* EditPanel::makePicture()
{
    imgEdit = new QLabel(this);
    imgEdit->setObjectName(QStringLiteral("imgEdit"));
    imgEdit->setFixedSize(kPictureSide, kPictureSide);
    imgEdit->setAlignment(Qt::AlignCenter);
    imgEdit->setStyleSheet(QStringLiteral("QLabel { border: 1px solid grey; }"));
    imgEdit->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the panel watches the label's mouse events instead.
    imgEdit->installEventFilter(this);
    return imgEdit;
}

QList<QLineEdit*> EditPanel::Edits() const
{
    return {edName, edLink, edComment, edTag, edLogin, edPass};
}

void EditPanel::ClearEditData()
{
    for (QLineEdit* edit : Edits())
        ShowField(edit, false);
}

void EditPanel::SetColorToEdit(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    if (edit->isEnabled()) {
        // Black on white in every theme, as the fields of a form to fill in.
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
    } else {
        // Only the background is changed, since ShowField leaves no text in a shut field. The
        // colour is that of buttons, which sets the field apart from the white ones that can be
        // filled in.
        palette.setColor(QPalette::Base, QApplication::palette().color(QPalette::Button));
    }
    edit->setPalette(palette);
}

void EditPanel::ShowField(QLineEdit* edit, bool enabled, const QString& text)
{
    // The order matters: SetColorToEdit reads the enabled state, so that must be set first. Text
    // passed for a shut field is dropped, not shown greyed. setText also clears the undo history,
    // so undo cannot bring the previous record's text into this one.
    edit->setEnabled(enabled);
    edit->setText(enabled ? text : QString());
    SetColorToEdit(edit);
}

void EditPanel::SetPicture(const QPixmap& picture)
{
    // A null pixmap means there is no picture and empties the label. Any other is scaled up or
    // down to fit with its proportions kept: one twice as wide as it is high fills the width and
    // half that measure in height.
    if (picture.isNull())
        imgEdit->clear();
    else
        imgEdit->setPixmap(
            picture.scaled(imgEdit->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void EditPanel::FocusName()
{
    if (edName->isEnabled())
        edName->setFocus();
}

void EditPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // When Toggle opens the dock this can run before a record is loaded. If the name is still
    // shut, nothing happens here, and Refresh focuses it after loading.
    FocusName();
}

bool EditPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The picture is dealt with first and always returns, so the cast to QLineEdit further down
    // meets only the fields, the other objects this filter is installed on.
    if (watched == imgEdit) {
        // Any mouse button counts. The state of the "..." button decides whether there is a
        // bookmark to open the editor for, so both ways in obey one switch.
        if (event->type() == QEvent::MouseButtonRelease && btEditScreenshot->isEnabled())
            Q_EMIT thumbnailEditorRequested();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only because every event other than a key press has already returned.
    auto* key = static_cast<QKeyEvent*>(event);
    // Key_Return is the main key and Key_Enter the one on the keypad; both save.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Consumed, so that Enter never reaches a default button behind the panel.
        Q_EMIT saveRequested(static_cast<QLineEdit*>(watched));
        return true;
    }
    // A double quote cannot be stored; typing one has no effect.
    return key->text().contains(QLatin1Char('"'));
}
