#pragma once

#include <QWidget>

// The service's last error between the header and the list: a warning symbol and the text,
// verbatim, at most two lines, on an orange wash. It has no close control; it goes when the
// service clears the error.
class ErrorBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxLines = 2;

    explicit ErrorBanner(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The text as drawn: at most two lines, the second elided at its end.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList lines(int textWidth) const;
    int textWidth(int width) const;

    QString text_;
};
