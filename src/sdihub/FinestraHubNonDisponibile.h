#pragma once

#include <QString>
#include <QWidget>

// What a hub window's factory gives while the company in line has no hub
// database (not the intermediary's company, or hub mode off): a window that
// never appears. Asked to show, it says why (HubSdi::MessaggioHubNonDisponibile,
// titled with the caption of the menu item that opens the hub window, else
// with the window's own) and deletes itself. It has no frame, so nothing of
// the hub is read or written.
class FinestraHubNonDisponibile : public QWidget
{
    Q_OBJECT

public:
    FinestraHubNonDisponibile(const QString &nomeFinestra, const QString &didascalia, QWidget *parent = nullptr);

    // The factory of a hub window W: W while the hub database is open, this
    // window otherwise.
    template <class W> static QWidget *Crea(const QString &nome, const QString &didascalia, QWidget *proprietario);

    void setVisible(bool visibile) override;

private:
    bool m_detto = false;
};

// True while the hub database is open (HubSdi::HubDisponibile), here so that the template needs no more.
bool HubApribile();

template <class W>
QWidget *FinestraHubNonDisponibile::Crea(const QString &nome, const QString &didascalia, QWidget *proprietario)
{
    if (HubApribile())
        return new W(proprietario);
    return new FinestraHubNonDisponibile(nome, didascalia, proprietario);
}
