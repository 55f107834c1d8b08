#pragma once

#include <QString>
#include <QWidget>

// What a hub window's factory gives while the company in line has no hub
// database (not the intermediary's company, or hub mode off): a window that,
// once shown, says so (exclamation, titled with the hub window's caption)
// and closes. It has no frame, so nothing of the hub is read or written.
class FinestraHubNonDisponibile : public QWidget
{
    Q_OBJECT

public:
    FinestraHubNonDisponibile(const QString &nomeFinestra, const QString &didascalia, QWidget *parent = nullptr);

    // The factory of a hub window W: W while the hub database is open, this
    // window otherwise.
    template <class W> static QWidget *Crea(const QString &nome, const QString &didascalia, QWidget *proprietario);

protected:
    void showEvent(QShowEvent *evento) override;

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
