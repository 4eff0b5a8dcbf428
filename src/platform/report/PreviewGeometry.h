#pragma once

#include <QRect>

class ReportPreviewForm;

// A preview window's stored outer geometry in screen pixels, held by its
// owner in four fields of its own, and the two things done with it: putting
// the window there, fitted into the available area of its screen, and
// keeping, at the close, what the user left (the stored geometry itself
// while the window still stands where the fitting put it).
class PreviewGeometry
{
public:
    PreviewGeometry(int &left, int &top, int &width, int &height);

    QRect Rect() const;
    void ApplyTo(ReportPreviewForm &form) const;
    void CaptureFrom(const ReportPreviewForm &form);

private:
    int &m_left;
    int &m_top;
    int &m_width;
    int &m_height;
};
