#pragma once

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QMainWindow;
class QPoint;

// The program's menu object: items numbered from 1 in the order they are
// added, each with a caption, a help text, an option code, the index of its
// parent (0 for a menu of the bar), an icon number, a selection mark, an
// enabled and a visible flag and a key (unique where not empty). It is drawn
// as the QMenuBar of the window it is tied to.
//
// A caption "-" adds a plain separator, "-" followed by a title a separator
// that carries the title; "&" marks the access key. A caption that ends with
// a key name after a run of blanks ("&Guida Utente ... F1") shows the key name
// in the menu's key column. An item whose caption is empty is not drawn, even
// while its visible flag is set.
//
// Reading or writing an item by an index that no item has raises Errore.
class cBarraMenu : public QObject
{
    Q_OBJECT

public:
    explicit cBarraMenu(QObject *parent = nullptr);
    ~cBarraMenu() override;

    // The pictures of the items: icon number n shows picture n (from 0).
    void ImageListMenu(const QList<QIcon> &immagini) { m_immagini = immagini; }
    // Ties the bar to the window (its menu bar); call before adding items.
    void CollegaFinestra(QMainWindow *finestra);
    QMenuBar *BarraMenu() const { return m_barra; }

    // Adds an item and returns its index.
    int AggiungiVoce(const QString &testo, const QString &aiuto, qint32 codice, int padre, int icona, bool selezionata,
                     bool abilitata, const QString &chiave);

    // The index of the item with the key; 0 when no item has it.
    int IndiceDaChiave(const QString &chiave) const;
    QString ChiaveDaIndice(int indice) const;

    qint32 CodiceVoce(int indice) const;
    void CodiceVoce(int indice, qint32 codice);
    bool AbilitataVoce(int indice) const;
    void AbilitataVoce(int indice, bool abilitata);
    bool VisibileVoce(int indice) const;
    void VisibileVoce(int indice, bool visibile);
    bool SelezionataVoce(int indice) const;
    void SelezionataVoce(int indice, bool selezionata);
    QString TestoVoceMenu(int indice) const;
    void TestoVoceMenu(int indice, const QString &testo);
    QString AiutoVoce(int indice) const;
    int PadreVoce(int indice) const;
    int IconaVoce(int indice) const;
    bool SeparatoreVoce(int indice) const;
    int NumeroVociMenu() const { return int(m_voci.size()); }

    // Shows the children of the item as a popup at the point (global coordinates).
    void MostraMenu(const QPoint &punto, int padre);

    // The drawing of an item: its action (for a menu, the menu's own action)
    // and, for an item that has children, its menu.
    QAction *Azione(int indice) const;
    QMenu *SottoMenu(int indice) const;

    // The caption shown for a caption: blanks before a trailing key name become the key column.
    static QString TestoVisualizzato(const QString &testo);

signals:
    // The user chose the item.
    void Click(int indice);

private:
    struct Voce
    {
        QString testo;
        QString aiuto;
        qint32 codice = 0;
        int padre = 0;
        int icona = -1;
        bool selezionata = false;
        bool abilitata = true;
        bool visibile = true;
        QString chiave;
        bool separatore = false;
        QPointer<QAction> azione;
        QPointer<QMenu> menu;
    };

    Voce &voce(int indice);
    const Voce &voce(int indice) const;
    void aggiorna(int indice);
    QMenu *menuDi(int indice);

    QPointer<QMenuBar> m_barra;
    QList<QIcon> m_immagini;
    std::vector<Voce> m_voci;
};
