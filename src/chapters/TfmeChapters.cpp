#include "chapters/TfmeChapters.h"

#include "chapters/ChapterFiles.h"
#include "chapters/ChapterMath.h"
#include "chapters/ChapterQuery.h"
#include "platform/app/Application.h"
#include "platform/files/LockedFile.h"
#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"
#include "platform/widgets/TrackBar.h"
#include "ui_TfmeChapters.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int ImagePlay = 0;
constexpr int ImagePause = 2;
constexpr int ImageStop = 4;
constexpr int ImageNew = 6;
constexpr int ImageCount = 8;

// The control row: a margin of 1 round it, buttons and row 40 high.
constexpr int RowMargin = 1;
constexpr int RowHeight = 40;

DisplayRenderMode renderModeFor(int displayWidth)
{
    switch (ChapterMath::BandForWidth(displayWidth)) {
    case ChapterMath::ResampleBand::Super:
        return rmSuper;
    case ChapterMath::ResampleBand::Cubic:
        return rmCubic;
    case ChapterMath::ResampleBand::Fast:
        break;
    }
    return rmFast;
}

// The seek bar's channel: a sunken groove the height of the bar's track.
void drawChannel(TrackBar &bar, QPainter &canvas, QRect bounds)
{
    const QPalette &pal = bar.palette();
    canvas.setPen(pal.color(QPalette::Mid));
    canvas.setBrush(bar.isEnabled() ? pal.color(QPalette::Base) : pal.color(QPalette::Window));
    canvas.drawRect(bounds.adjusted(0, 0, -1, -1));
}

} // namespace

TfmeChapters::TfmeChapters(Host host, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfmeChapters>())
    , m_host(std::move(host))
{
    ui->setupUi(this);
    VLImageDisplay1 = ui->VLImageDisplay1;
    RzToolbar1 = ui->RzToolbar1;
    RzSpacer1 = ui->RzSpacer1;
    RzLabel1 = ui->RzLabel1;
    RzLabel2 = ui->RzLabel2;
    TrackBar1 = ui->TrackBar1;
    btnMagic = ui->btnMagic;
    btnStop = ui->btnStop;
    btnNew = ui->btnNew;

    for (int i = 0; i < ImageCount; ++i) {
        const auto file = [](int index) {
            return QStringLiteral(":/pictures/ChaptersImageList1/%1.png")
                .arg(index, 2, 10, QLatin1Char('0'));
        };
        QIcon icon(file(i));
        // An enabled glyph is followed by its greyed form.
        if (i % 2 == 0)
            icon.addFile(file(i + 1), QSize(), QIcon::Disabled);
        ImageList1.append(icon);
    }

    TrackBar1->SetMin(0);
    TrackBar1->SetMax(10000);
    TrackBar1->SetPageSize(0);
    TrackBar1->SetTrackOffset(8);
    // A press places the thumb through TrackBarWndProc; the bar itself then
    // only drags it.
    TrackBar1->SetJumpOnPress(false);
    TrackBar1->OnDrawTrack = drawChannel;
    TrackBar1->OnChange = [this] { TrackBar1Change(); };

    SetMagicButton(QStringLiteral("Play"), ImagePlay);
    // Until the first progress of a chapter the labels read as a stop leaves
    // them, never the layout's placeholders.
    RzLabel1->setText(ChapterMath::StoppedTimeText);
    RzLabel2->setText(ChapterMath::StoppedTimeText);
    btnStop->setIcon(ImageList1.value(ImageStop));
    btnNew->setIcon(ImageList1.value(ImageNew));

    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    for (QAction *chapter : m_host.chapters) {
        if (chapter)
            mnuPopup->addAction(chapter);
    }
    mnuCancel = mnuPopup->addAction(m_host.cancelImage, QStringLiteral("Cancel"));
    mnuCancel->setObjectName(QStringLiteral("mnuCancel"));

    VLDSVideoPlayer1 = new VideoPlayer(this);
    VLDSVideoPlayer1->setObjectName(QStringLiteral("VLDSVideoPlayer1"));
    VLDSVideoPlayer1->SetDisplay(VLImageDisplay1);
    VLDSVideoPlayer1->SetLoop(false);
    VLDSVideoPlayer1->OnProgress = [this](QObject *, std::int64_t, std::int64_t, std::int64_t) {
        Application::guard([this] { VLDSVideoPlayer1Progress(); });
    };
    VLDSVideoPlayer1->OnStop
        = [this](QObject *) { Application::guard([this] { PlayerStopped(); }); };
    VLDSVideoPlayer1->OnStarted
        = [this](QObject *) { Application::guard([this] { VLDSVideoPlayer1Started(); }); };
    // A chapter that cannot start is reported as if its start had raised
    // the error.
    VLDSVideoPlayer1->OnStartFailed
        = [](QObject *, const EVideoPlayerError &error) { Application::handleException(error); };
    VLDSVideoPlayer1->OnReset
        = [this](QObject *) { Application::guard([this] { VLDSVideoPlayer1Reset(); }); };

    const auto guarded = [this](void (TfmeChapters::*handler)()) {
        return [this, handler] { Application::guard([this, handler] { (this->*handler)(); }); };
    };
    connect(btnMagic, &QToolButton::clicked, this, guarded(&TfmeChapters::btnMagicClick));
    connect(btnStop, &QToolButton::clicked, this, guarded(&TfmeChapters::btnStopClick));
    connect(btnNew, &QToolButton::clicked, this, guarded(&TfmeChapters::btnNewClick));
    connect(btnNew, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { mnuPopup->popup(btnNew->mapToGlobal(at)); });
    connect(mnuCancel, &QAction::triggered, this, guarded(&TfmeChapters::mnuCancelClick));
}

TfmeChapters::~TfmeChapters()
{
    // The player goes first, with its handlers detached, so nothing of it
    // reaches a frame half taken down.
    if (VLDSVideoPlayer1) {
        VLDSVideoPlayer1->OnStarted = nullptr;
        VLDSVideoPlayer1->OnStartFailed = nullptr;
        VLDSVideoPlayer1->OnProgress = nullptr;
        VLDSVideoPlayer1->OnStop = nullptr;
        VLDSVideoPlayer1->OnReset = nullptr;
        delete VLDSVideoPlayer1;
        VLDSVideoPlayer1 = nullptr;
    }
    if (m_filterInstalled)
        TrackBar1->removeEventFilter(this);
}

void TfmeChapters::Init()
{
    if (!m_filterInstalled) {
        TrackBar1->installEventFilter(this);
        m_filterInstalled = true;
    }
    VLDSVideoPlayer1->SetLoop(m_host.loopChapter && m_host.loopChapter->isChecked());
}

void TfmeChapters::PlayChapter(int chapter)
{
    FChapter = chapter;
    const quint64 request = ++m_request;
    VLDSVideoPlayer1->Stop();
    // The rest follows once the player has let go of its file, after the
    // stop event of the chapter just stopped has run to its end, so that
    // handler never acts on the new chapter. The window goes on meanwhile:
    // a newer choice, a stop or the close drops this one.
    VLDSVideoPlayer1->WhenClosed([this, request, chapter] {
        if (request == m_request)
            Application::guard([this, chapter] { SetUpChapter(chapter); });
    });
}

void TfmeChapters::SetUpChapter(int chapter)
{
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    TrackBar1->setEnabled(true);
    // The stopped player has let go of its file; so does the frame now, and
    // the file goes with the others.
    m_chapterFile.reset();
    DeleteChapterFiles();
    const QString fileName = GetNewChapter(chapter);
    VLDSVideoPlayer1->SetFileName(fileName,
        QStringLiteral("Chapter %1 \"%2\"")
            .arg(QString::number(chapter), ChapterMath::ShownTitle(m_chapterTitle)));
    VLDSVideoPlayer1->SetPaused(false);
    // The rest follows the started event.
    VLDSVideoPlayer1->Start();
}

void TfmeChapters::VLDSVideoPlayer1Started()
{
    FrameResize();
    SetMagicButton(QStringLiteral("Pause"), ImagePause);
}

QString TfmeChapters::GetNewChapter(int chapter)
{
    FChapter = chapter;
    ChapterQuery::Chapter fetched = ChapterQuery::Fetch(m_host.query, chapter, m_host.tempPath);
    m_chapterFile = std::make_unique<LockedFile>(std::move(fetched.File));
    m_chapterTitle = fetched.Title;
    if (m_host.statusPane) {
        m_host.statusPane->setText(QStringLiteral("Chapter ") + QString::number(chapter)
            + QStringLiteral(":  ") + ChapterMath::ShownTitle(fetched.Title));
    }
    return fetched.FileName;
}

void TfmeChapters::DeleteChapterFiles()
{
    ChapterFiles::DeleteAll(m_host.tempPath);
}

void TfmeChapters::VLDSVideoPlayer1Stop()
{
    // Called directly when the chapter page is left: a chapter still being
    // fetched or started is dropped as well.
    ++m_request;
    PlayerStopped();
}

void TfmeChapters::PlayerStopped()
{
    SetMagicButton(QStringLiteral("Play"), ImagePlay);
    VLDSVideoPlayer1->Close();
    TrackBar1->setEnabled(false);
    TrackBar1->OnChange = nullptr;
    TrackBar1->SetPosition(0);
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    RzLabel1->setText(ChapterMath::StoppedTimeText);
    VLImageDisplay1->Clear();
}

void TfmeChapters::VLDSVideoPlayer1Reset()
{
    PlayChapter(ChapterMath::NextChapter(FChapter));
}

void TfmeChapters::btnMagicClick()
{
    const QString caption = btnMagic->text();
    if (caption == QLatin1String("Play")) {
        TrackBar1->setEnabled(true);
        VLDSVideoPlayer1->SetPaused(false);
        // The rest follows the started event.
        VLDSVideoPlayer1->Start();
    } else if (caption == QLatin1String("Pause")) {
        VLDSVideoPlayer1->Pause();
        SetMagicButton(QStringLiteral("Resume"), ImagePlay);
    } else if (caption == QLatin1String("Resume")) {
        VLDSVideoPlayer1->Resume();
        SetMagicButton(QStringLiteral("Pause"), ImagePause);
    }
}

void TfmeChapters::btnStopClick()
{
    ++m_request;
    VLDSVideoPlayer1->Stop();
    SetMagicButton(QStringLiteral("Play"), ImagePlay);
    VLDSVideoPlayer1->Close();
    VLImageDisplay1->Clear();
}

void TfmeChapters::btnNewClick()
{
    // The pointer's place is always known here; the menu opens under it.
    mnuPopup->popup(QCursor::pos());
}

void TfmeChapters::mnuCancelClick() { }

bool TfmeChapters::IsPlaying() const
{
    return VLDSVideoPlayer1->Open() && !VLDSVideoPlayer1->Paused();
}

void TfmeChapters::SetMagicButton(const QString &text, int imageIndex)
{
    btnMagic->setText(text);
    m_magicImage = imageIndex;
    btnMagic->setIcon(ImageList1.value(imageIndex));
    btnMagic->setToolTip(btnMagic->text());
}

bool TfmeChapters::DisplayVisible() const
{
    // The display's own flag, not whether its page shows.
    return !VLImageDisplay1->isHidden();
}

void TfmeChapters::ClearDisplay()
{
    VLImageDisplay1->Clear();
}

void TfmeChapters::SetLoop(bool loop)
{
    VLDSVideoPlayer1->SetLoop(loop);
}

void TfmeChapters::CloseDown()
{
    VLDSVideoPlayer1->OnProgress = nullptr;
    VLDSVideoPlayer1->OnStop = nullptr;
    // Neither does a start still in progress end in a handler, nor is a
    // chapter still waiting to be fetched set up.
    VLDSVideoPlayer1->OnStarted = nullptr;
    VLDSVideoPlayer1->OnStartFailed = nullptr;
    ++m_request;
    VLDSVideoPlayer1->Stop();
    TrackBar1->OnChange = nullptr;
    if (m_filterInstalled) {
        TrackBar1->removeEventFilter(this);
        m_filterInstalled = false;
    }
    // The program ends without waiting for the player to let go of the
    // file: an open file is deleted all the same, and its space is freed
    // once the player closes it.
    m_chapterFile.reset();
    DeleteChapterFiles();
}

void TfmeChapters::TrackBar1Change()
{
    VLDSVideoPlayer1->SetCurrentFrame(TrackBar1->Position());
}

void TfmeChapters::VLDSVideoPlayer1Progress()
{
    const QString duration = ChapterMath::TimeText(VLDSVideoPlayer1->DurationTime());
    const QString elapsed = ChapterMath::TimeText(VLDSVideoPlayer1->CurrentTime());
    RzLabel1->setText(elapsed);
    RzLabel2->setText(duration);
    if (!FButtonDown)
        setBarQuietly(int(VLDSVideoPlayer1->FramesCount()), int(VLDSVideoPlayer1->CurrentFrame()));
}

void TfmeChapters::setBarQuietly(int max, int position)
{
    TrackBar1->OnChange = nullptr;
    // A maximum below the minimum is not taken.
    if (max >= TrackBar1->Min())
        TrackBar1->SetMax(max);
    TrackBar1->SetPosition(position);
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
}

void TfmeChapters::FrameResize()
{
    const DisplayRenderMode mode = renderModeFor(VLImageDisplay1->Width());
    if (IsPlaying()) {
        VLDSVideoPlayer1->Pause();
        VLImageDisplay1->SetRenderMode(mode);
        VLDSVideoPlayer1->Resume();
    } else {
        VLImageDisplay1->SetRenderMode(mode);
    }
    const ChapterMath::RowLayout row = ChapterMath::LayRow(VLImageDisplay1->ImageWidth(),
        VLImageDisplay1->ImageLeft(), ButtonWidth, RzLabel1->width(), RzLabel2->width());
    layRow(row.spacerWidth, row.seekBarWidth);
}

void TfmeChapters::layRow(int spacerWidth, int seekBarWidth)
{
    // The row's controls follow one another from the left, each centred on
    // the row's height.
    const auto centred = [](int height) { return RowMargin + (RowHeight - height) / 2; };
    int x = RowMargin;
    RzSpacer1->setGeometry(x, RowMargin, spacerWidth, RowHeight);
    x += spacerWidth;
    RzLabel1->move(x, centred(RzLabel1->height()));
    x += RzLabel1->width();
    TrackBar1->setGeometry(x, centred(TrackBar1->height()), seekBarWidth, TrackBar1->height());
    TrackBar1->setVisible(seekBarWidth > 0);
    x += seekBarWidth;
    RzLabel2->move(x, centred(RzLabel2->height()));
    x += RzLabel2->width();
    for (QToolButton *button : { btnMagic, btnStop, btnNew }) {
        button->setGeometry(x, RowMargin, ButtonWidth, RowHeight);
        x += ButtonWidth;
    }
}

void TfmeChapters::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Application::guard([this] { FrameResize(); });
}

bool TfmeChapters::eventFilter(QObject *watched, QEvent *event)
{
    // Qt runs an event filter for a disabled widget too, although the widget
    // itself takes no input then: a press on the disabled bar is not one.
    const bool press
        = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == TrackBar1 && (TrackBar1->isEnabled() || !press))
        Application::guard([this, event] { TrackBarWndProc(event); });
    // The bar always does its own pressing, dragging and releasing after.
    return QWidget::eventFilter(watched, event);
}

void TfmeChapters::TrackBarWndProc(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
        && type != QEvent::MouseButtonRelease)
        return;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return;
    if (type == QEvent::MouseButtonRelease) {
        if (FButtonDown) {
            VLDSVideoPlayer1->SetCurrentFrame(TrackBar1->Position());
            VLDSVideoPlayer1->Resume();
            FButtonDown = false;
        }
        return;
    }
    // A second press in quick succession arrives as a double click; it is a
    // press all the same.
    if (VLDSVideoPlayer1->Enabled() && !VLDSVideoPlayer1->Paused()) {
        VLDSVideoPlayer1->Pause();
        FButtonDown = true;
    }
    const int x = int(mouse->position().x());
    const QRect channel = TrackBar1->ChannelRect();
    // The channel's right end is exclusive, as a window rectangle's is.
    const int left = channel.left();
    const int right = channel.left() + channel.width();
    TrackBar1->SetPosition(
        ChapterMath::SeekPosition(x, left, right, TrackBar1->ThumbWidth(), TrackBar1->Max()));
}
