#pragma once

#include <QString>

class QWidget;

// The help viewer. The help file is named as the program names it
// ("Velmorasti.chm" in the program folder); its pages are HTML files in the
// folder "Guida/" beside it. MostraGuida shows the current page (the first
// page "index.htm" when none is set) in the window frmGuida, one for the
// whole program, brought to the front when it is open already; links between
// pages are followed inside it. A page that is not there is told with a
// message. While GuidaAttiva is False, MostraGuida does nothing.
class cGuidaInLinea
{
public:
    static cGuidaInLinea &Globale();

    void ImpostaFileGuida(const QString &file) { m_file = file; }
    const QString &FileGuida() const { return m_file; }
    void ImpostaGuidaAttiva(bool attiva) { m_attiva = attiva; }
    bool GuidaAttiva() const { return m_attiva; }
    void ImpostaPaginaGuida(const QString &pagina) { m_pagina = pagina; }
    const QString &PaginaGuida() const { return m_pagina; }

    // The folder of the pages, ending in "/" ("" without a help file).
    QString CartellaPagine() const;
    // The file of the page (the current one when pagina is ""), "" when it is
    // not in the folder of the pages or does not exist.
    QString FilePagina(const QString &pagina = QString()) const;

    // Shows the page; returns the window (nullptr when nothing was shown).
    QWidget *MostraGuida();

    static QString PaginaIniziale() { return QStringLiteral("index.htm"); }

private:
    QString m_file;
    QString m_pagina;
    bool m_attiva = false;
};
