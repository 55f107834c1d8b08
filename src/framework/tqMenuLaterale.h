#pragma once

#include "framework/PaginaMenu.h"

#include <QHash>
#include <QScrollArea>

#include <memory>

class QLabel;
class QVBoxLayout;

// The side-menu pane of the frame (barHelp): shows a side-menu page as
// native controls and keeps them in step with the page. Collapsible
// sections ("title" S / "grp" S), links, text boxes, options and check boxes
// carry the page's element ids as objectName; a user action goes to the
// page, whose command reaches the frame as a change of the page title.
class tqMenuLaterale : public QScrollArea
{
    Q_OBJECT
public:
    explicit tqMenuLaterale(QWidget *parent = nullptr);
    ~tqMenuLaterale() override;

    // Shows the page (the pane takes it over); nullptr empties the pane.
    void MostraPagina(std::unique_ptr<PaginaMenu> pagina);
    PaginaMenu *Pagina() const { return m_pagina.get(); }
    // The control showing the element with that id (nullptr when none).
    QWidget *Controllo(const QString &id) const;

signals:
    // The page's title was set (also to the same text again).
    void titoloCambiato(const QString &titolo);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QWidget *costruisci(int i, QWidget *genitore);
    void costruisciFigli(int i, QWidget *contenitore, QVBoxLayout *layout);
    // The span right after the link at that place among its siblings (blank
    // text between), -1 when none: the link's mark.
    int segnoDelLink(int i, size_t posizione) const;
    QWidget *costruisciRigaLink(int link, int segno, QWidget *genitore);
    void aggiornaRiga(int i);
    bool soloTesto(int i) const;
    QString testoInLinea(int i) const;
    void aggiorna(int i, PaginaMenu::Cambiamento cosa);
    void aggiornaTesto(int i);

    std::unique_ptr<PaginaMenu> m_pagina;
    QWidget *m_contenuto = nullptr;
    QHash<int, QWidget *> m_controlli; // element -> control
    struct RigaLink
    {
        QWidget *riga = nullptr;
        int link = -1;
        int segno = -1;
    };
    QHash<int, RigaLink> m_righe; // a link or its mark -> their row
    bool m_inAggiornamento = false;
};
